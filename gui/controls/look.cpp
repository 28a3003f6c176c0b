#include "gui/controls/look.h"

#include <algorithm>

#include "gui/view.h"

namespace {

struct LookProperties {
  Look Of;
  Property Text, Background, Border, Fill;
  Property File, Package, Image;
  Property IconPackage, Icon;
};

constexpr Property kNone{};

constinit const LookImage kNoImage;

// clang-format off
constexpr LookProperties kLookProperties[] = {
    {Look::Normal,
     Property::TextColor, Property::BackgroundColor, Property::BorderColor, Property::FillColor,
     Property::ImageFile, Property::ImagePackage, Property::Image,
     Property::IconPackage, Property::Icon},
    {Look::Focused,
     Property::FocusedTextColor, Property::FocusedBackgroundColor,
     Property::FocusedBorderColor, Property::FocusedFillColor,
     Property::FocusedImageFile, Property::FocusedImagePackage, Property::FocusedImage,
     Property::FocusedIconPackage, Property::FocusedIcon},
    {Look::Disabled,
     Property::DisabledTextColor, Property::DisabledBackgroundColor,
     Property::DisabledBorderColor, Property::DisabledFillColor,
     kNone, kNone, kNone,
     Property::DisabledIconPackage, Property::DisabledIcon},
    {Look::Hover,
     Property::HoverTextColor, Property::HoverBackgroundColor,
     Property::HoverBorderColor, Property::HoverFillColor,
     Property::HoverImageFile, Property::HoverImagePackage, Property::HoverImage,
     Property::HoverIconPackage, Property::HoverIcon},
    {Look::HoverFocused,
     Property::HoverFocusedTextColor, Property::HoverFocusedBackgroundColor,
     Property::HoverFocusedBorderColor, Property::HoverFocusedFillColor,
     Property::HoverFocusedImageFile, Property::HoverFocusedImagePackage,
     Property::HoverFocusedImage,
     Property::HoverFocusedIconPackage, Property::HoverFocusedIcon},
};
// clang-format on

}  // namespace

bool LookImage::Apply(const PROPERTY_ITEM& item, Property file, Property package, Property image) {
  if (item.Id == file) {
    File = item.Guid();
  } else if (item.Id == package && item.Guid()) {
    Package = item.Guid();
  } else if (item.Id == image) {
    Id = item.ImageId();
  } else {
    return false;
  }
  return true;
}

void LookImage::LoadInto(CView& view) const {
  if (*this) view.SetImageById(File ? *File : *Package, File ? 0 : Id);
}

void LookImage::ShowOn(CView& view) const {
  LoadInto(view);
  if (*this) view.SetShowImage(true);
}

const LookImage* ControlLooks::Apply(const PROPERTY_ITEM& item) {
  if (item.Id == Property::SelectedTextColor) SelectedText = item.Color();
  for (const LookProperties& ids : kLookProperties) {
    if (item.Id == ids.Text) Text[ids.Of] = item.Color();
    if (item.Id == ids.Background) Background[ids.Of] = item.Color();
    if (item.Id == ids.Border) Border[ids.Of] = item.Color();
    if (item.Id == ids.Fill) Fill[ids.Of] = item.Color();
    const bool icon = item.Id == ids.IconPackage || item.Id == ids.Icon;
    const bool image = item.Id == ids.File || item.Id == ids.Package || item.Id == ids.Image;
    if ((icon || image) && !Edit()) return nullptr;
    if (icon) Pictures_->Icon[ids.Of].Apply(item, kNone, ids.IconPackage, ids.Icon);
    if (image && Pictures_->Image[ids.Of].Apply(item, ids.File, ids.Package, ids.Image)) {
      return &Pictures_->Image[ids.Of];
    }
  }
  return nullptr;
}

ControlLooks::Pictures* ControlLooks::Edit() {
  if (!Pictures_) Pictures_ = MakeUnique<Pictures>();
  return Pictures_.get();
}

const LookImage& ControlLooks::Image(Look look) const {
  return Pictures_ ? Pictures_->Image[look] : kNoImage;
}

const LookImage& ControlLooks::Icon(Look look) const {
  return Pictures_ ? Pictures_->Icon[look] : kNoImage;
}

bool ControlLooks::HasIcon() const {
  return Pictures_ && std::ranges::any_of(Pictures_->Icon.Values,
                                          [](const LookImage& icon) { return icon.Id != 0; });
}

LookImage* ControlLooks::EditImage(Look look) { return Edit() ? &Pictures_->Image[look] : nullptr; }

// The disabled look takes no file of its own.
void ControlLooks::ForgetImageFiles() {
  if (!Pictures_) return;
  for (const Look look : {Look::Normal, Look::Focused, Look::Hover, Look::HoverFocused}) {
    Pictures_->Image[look].File = nullptr;
  }
}

void ControlLooks::CopyImages(const ControlLooks& other) {
  if (!other.Pictures_ && !Pictures_) return;
  if (Edit()) Pictures_->Image = other.Pictures_ ? other.Pictures_->Image : PerLook<LookImage>{};
}

void ControlLooks::CopyIcon(Look from, Look to) {
  if (Pictures_) Pictures_->Icon[to] = Pictures_->Icon[from];
}

void ChangeForeground(CView& view, gfx::Color color) {
  if (color != 0 && color != view.GetForegroundColor()) view.SetForegroundColor(color);
}

void ChangeBackground(CView& view, gfx::Color color) {
  if (color != 0 && color != view.GetBackgroundColor()) view.SetBackgroundColor(color);
}
