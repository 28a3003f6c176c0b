// The properties by which a page description shapes its controls. A control reads those it knows
// and skips the rest; a later item overrides an earlier one.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>

#include "gfx/color.h"
#include "platform/uefi/base.h"

// A picture is given either as the GUID of a firmware file (...File) or as an image id (...Image)
// in a package (...Package, by default the user interface's own).
enum class Property : uint32_t {
  // Geometry, in screen pixels.
  X = 301,
  Y = 302,
  Width = 303,
  Height = 304,
  MarginX = 322,
  MarginY = 323,
  AutoHeight = 330,
  AutoWidth = 331,
  AutoSize = 332,

  // Behaviour.
  Alpha = 329,
  Interactive = 335,
  SelectionEnabled = 366,
  KeyRedirect = 409,

  // Text.
  Font = 309,
  FontSize = 310,
  TextAlignment = 312,  // horizontal, except in an edit box and a drop-down
  VerticalTextAlignment = 328,
  TextX = 333,
  TextInset = 334,

  // Colours, by look.
  TextColor = 305,
  FocusedTextColor = 314,
  DisabledTextColor = 315,
  HoverTextColor = 316,
  HoverFocusedTextColor = 317,
  SelectedTextColor = 1024,
  BackgroundColor = 306,
  FocusedBackgroundColor = 336,
  HoverBackgroundColor = 337,
  HoverFocusedBackgroundColor = 338,
  DisabledBackgroundColor = 339,

  // The frame.
  FillBackground = 393,
  DrawBorder = 394,
  BorderGlow = 395,
  BorderColor = 1000,
  FocusedBorderColor,
  DisabledBorderColor,
  HoverBorderColor,
  HoverFocusedBorderColor,
  FillColor = 1005,
  FocusedFillColor,
  DisabledFillColor,
  HoverFillColor,
  HoverFocusedFillColor,

  // Pictures and icons, by look.
  ImageFile = 313,
  FocusedImageFile = 324,
  HoverImageFile = 326,
  HoverFocusedImageFile = 327,
  ImagePackage = 367,
  FocusedImagePackage = 368,
  HoverImagePackage = 370,
  HoverFocusedImagePackage = 371,
  Image = 372,
  FocusedImage = 373,
  HoverImage = 375,
  HoverFocusedImage = 376,
  IconPackage = 377,
  FocusedIconPackage,
  HoverIconPackage,
  HoverFocusedIconPackage,
  DisabledIconPackage,
  Icon = 382,
  FocusedIcon,
  HoverIcon,
  HoverFocusedIcon,
  DisabledIcon,

  // Containers. The spacings are in design pixels: each container scales them itself.
  Orientation = 340,
  CrossExtra = 341,
  StartX = 342,
  StartY = 343,
  SpacingX = 344,
  SpacingY = 345,
  StartOffset = 346,
  Spacing = 347,
  NavigationMode = 353,
  TimerPeriod = 354,  // in ticks of 100 ms
  ActivateOnFocusMove = 388,
  NoWrap = 400,
  ClipChildren = 405,
  RowMode = 407,

  // Buttons and value rows.
  TextAreaAutoSize = 349,
  IconSize = 350,
  NominalWidth = 351,
  IconLayout = 352,
  ActivateOnFocus = 392,
  LabelBackground = 396,
  LabelBackgroundFocused = 397,
  ReportWhenInactive = 399,
  ReportHover = 401,
  LabelAutoHeight = 406,
  // A press activates the button, whenever its release comes.
  ActivateOnPress = 410,
  IndicatorImage = 604,
  IndicatorHotImage = 605,

  // Labels and edit boxes.
  AutoCommit = 355,
  FixedHeight = 402,
  LabelX = 403,
  LabelY = 404,

  // List boxes and drop-downs.
  ListAutoHeight = 390,
  FlipUp = 391,
  CancelOnOutsidePress = 408,
  ArrowHeight = 512,
  ArrowWidth = 513,
  ListTextColor = 1010,
  ListBackgroundColor,
  ListFocusedTextColor,
  ListFocusedBackgroundColor,
  ListHoverTextColor,
  ListHoverBackgroundColor,
  ItemTextColor = 1016,
  ItemBackgroundColor,
  ItemFocusedTextColor,
  ItemFocusedBackgroundColor,
  ItemHoverTextColor,
  ItemHoverBackgroundColor,
  ItemHoverFocusedTextColor,
  ItemHoverFocusedBackgroundColor,

  // Switches.
  SwitchLegends = 398,
  OnFile = 501,
  OffFile,
  DisabledOnFile,
  DisabledOffFile,
  HoverOnFile,
  HoverOffFile,
  FocusedOnFile,
  FocusedOffFile,
  HoverFocusedOnFile,
  HoverFocusedOffFile,
  OnPackage = 539,
  OffPackage,
  DisabledOnPackage,
  DisabledOffPackage,
  HoverOnPackage,
  HoverOffPackage,
  HoverFocusedOnPackage,
  HoverFocusedOffPackage,
  FocusedOnPackage,
  FocusedOffPackage,
  OnImage = 549,
  OffImage,
  DisabledOnImage,
  DisabledOffImage,
  HoverFocusedOnImage,
  HoverFocusedOffImage,
  HoverOnImage,
  HoverOffImage,
  FocusedOnImage,
  FocusedOffImage,

  // Dial gauges.
  DialFile = 514,
  NeedleFile,
  NeedleOverlayFile,
  StartAngle = 517,
  EndAngle = 518,

  // Date and time pickers.
  FieldWidth = 527,
  FieldHeight = 528,
  UpButtonFile = 519,
  UpButtonHoverFile = 521,
  UpButtonFocusedFile = 522,
  DownButtonFile = 523,
  DownButtonHoverFile = 525,
  DownButtonFocusedFile = 526,
  SetButtonFile = 529,
  SetButtonHoverFile = 531,
  SetButtonFocusedFile = 532,
  CancelButtonFile = 533,
  CancelButtonHoverFile = 535,
  CancelButtonFocusedFile = 536,
  UpButtonPackage = 565,
  UpButtonHoverPackage = 567,
  UpButtonFocusedPackage = 568,
  DownButtonPackage = 569,
  DownButtonHoverPackage = 571,
  DownButtonFocusedPackage = 573,
  SetButtonPackage = 574,
  SetButtonHoverPackage = 576,
  SetButtonFocusedPackage = 577,
  CancelButtonPackage = 578,
  CancelButtonHoverPackage = 580,
  CancelButtonFocusedPackage = 581,
  UpButtonImage = 582,
  UpButtonHoverImage = 584,
  UpButtonFocusedImage = 585,
  DownButtonImage = 586,
  DownButtonHoverImage = 588,
  DownButtonFocusedImage = 589,
  SetButtonImage = 590,
  SetButtonHoverImage = 592,
  SetButtonFocusedImage = 593,
  CancelButtonImage = 594,
  CancelButtonHoverImage = 596,
  CancelButtonFocusedImage = 597,

  // Tree nodes.
  Expandable = 348,
  ExpandedArrowImage = 599,
  CollapsedArrowImage = 600,
  TreeIconImage = 601,
  TreeHoverIconImage = 602,
  TreeHoverIconHotImage = 603,

  // Graphs and the fan curve.
  FanProfile = 361,
  GraphWidth = 362,
  GraphHeight = 363,
  GraphLeft = 364,
  GraphTop = 365,
  GraphDisplay = 387,
  CurveColor = 389,

  // Ours alone. The ids above are those of the page descriptions; these have no id there, so they
  // are numbered here, from 700, clear of those.
  SquareSize = 700,      // width and height at once
  SingleLine = 701,      // a text that is too long ends in an ellipsis; an edit box shows its end
  CornerRadius = 702,    // of the frame
  FrameInset = 703,      // of the frame, from the view's edges
  RowHeight = 704,       // of a list box or drop-down; else each row is as tall as its text
  BarColor = 705,        // of a progress bar
  PointerEnabled = 706,  // off for decoration: the pointer then meets what lies under it
  HorizontalAlignment = 707,  // within the parent
};

// One property with its value: {Property::Width, 130}, {Property::Font, kFontGuid}.
class PROPERTY_ITEM {
 public:
  constexpr PROPERTY_ITEM() = default;
  template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
  constexpr PROPERTY_ITEM(Property id, T value) : Id(id), Number_(static_cast<uint32_t>(value)) {}
  // Controls keep the address, so the GUID must be a constant.
  constexpr PROPERTY_ITEM(Property id, const EFI_GUID& guid) : Id(id), Address_(&guid) {}
  PROPERTY_ITEM(Property id, const EFI_GUID&& temporary) = delete;
  // A record that the control copies when the property is applied.
  constexpr PROPERTY_ITEM(Property id, const void* record) : Id(id), Address_(record) {}

  constexpr int32_t Number() const { return static_cast<int32_t>(Number_); }
  constexpr bool Flag() const { return Number_ != 0; }
  constexpr gfx::Color Color() const { return Number_; }
  constexpr uint16_t ImageId() const { return static_cast<uint16_t>(Number_); }
  template <typename Enum>
  constexpr Enum As() const {
    return static_cast<Enum>(Number_);
  }

  // Both are null for an item that holds a number.
  const EFI_GUID* Guid() const { return Record<EFI_GUID>(); }
  template <typename T>
  const T* Record() const {
    return static_cast<const T*>(Address_);
  }

  Property Id{};

 private:
  uint32_t Number_ = 0;
  const void* Address_ = nullptr;
};

using PropertyList = std::span<const PROPERTY_ITEM>;
