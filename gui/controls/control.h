// The base of every control and container. Make one with CreateElement<T>(parentView); then its
// owner binds it (SetEventHandler, ApplyProperties) and fills it (SetAuxData, SetFormat,
// SetValue, SetInteractive, SetState, UpdateFocusRegistration).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gui/animator.h"
#include "gui/controls/draggable_element.h"
#include "gui/controls/event.h"
#include "gui/controls/look.h"
#include "gui/controls/property.h"
#include "gui/controls/value.h"

class CTextElement;

enum class WidgetState : uint8_t { Normal, Disabled, Hidden };

enum class Axis : uint8_t { Vertical, Horizontal };
enum class ScrollEdge : uint8_t { Leading, Trailing };

// How a container spaces its children, in design pixels.
struct ContainerSpacing {
  std::optional<Axis> Orientation;  // none: the container's own choice
  int32_t CrossExtra = 0;
  int32_t StartX = 0;
  int32_t StartY = 0;
  int32_t SpacingX = 0;
  int32_t SpacingY = 0;
  int32_t StartOffset = 0;
  int32_t Spacing = 0;
};

class CControl : public CDraggableElement, protected CAnimationListener {
 public:
  // The control that a view belongs to; null for any other view, and for null.
  static CControl* Of(const CView* view);

  // The option that a value chooses; an empty value chooses the first. A value of another type is
  // a binding error, which goes to the debug log and chooses nothing.
  static std::optional<uint16_t> ChosenOption(const ControlValue& value);
  CControl* AsControl() final { return this; }

  // The owner and its handler; the owner is the control's id.
  void SetEventHandler(EventHandler handler) { Handler_ = handler; }
  ControlId GetId() const { return Handler_.Id(); }

  // Positions and sizes arrive scaled to the screen. The list is not kept.
  void ApplyProperties(PropertyList properties);

  virtual void SetAuxData(AuxData record) { AuxData_ = std::move(record); }
  virtual void SetFormat(ValueKind kind) { Kind_ = kind; }
  virtual void SetValue(const ControlValue& /*value*/) {}

  virtual void SetState(WidgetState state);
  WidgetState GetState() const { return State_; }
  void SetInteractive(bool interactive) { GetView()->Interactive = interactive; }
  // Tells the focus manager whether an interactive control can take the focus in its state.
  void UpdateFocusRegistration();

  // The view that the control's children go into.
  virtual CView* GetChildHostView() const { return GetView(); }
  // What a click or Enter does.
  virtual void Activate() {}
  // Takes on the look that goes with the state, the pointer and the focus.
  virtual void UpdateVisualState();

  void OnPointerOver(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  // Turns navigation keys into notifications for the container.
  bool OnKey(KeyAction action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnNotify(Notification code) override;
  void UpdateSelected() override { Selected_ = GetView()->Selected; }

  // After changing any of these, call UpdateVisualState or set the value.
  ControlLooks Looks;
  const EFI_GUID* FontGuid = nullptr;
  int32_t FontSize = 0;       // 0 leaves texts at their own size
  bool InactiveLook = false;  // buttons and switches look disabled although they are not

 protected:
  // The text size of a control that is given none, in design pixels.
  static constexpr int32_t kDefaultTextSize = 20;
  // The width of its text until the control has one.
  static constexpr int32_t kDefaultTextWidth = 300;

  bool Build() override;

  // The base takes the whole list first; then a subclass gets each item, then the chance to act.
  virtual void ApplyProperty(const PROPERTY_ITEM& /*item*/) {}
  virtual void FinishProperties() {}

  bool IsEnabled() const { return State_ == WidgetState::Normal; }
  // A greyed control keeps its place in an order that the user may not change.
  bool MayBeMoved() const override { return IsEnabled(); }
  // Disabled, else by pointer and focus. InactiveLook is the caller's affair.
  Look CurrentLook() const;
  template <typename Record>
  const Record* GetAuxData() const {
    return std::get_if<Record>(&AuxData_);
  }

  // Calls the owner, if there is a handler and the control is still in the tree. The owner may
  // rebuild the page meanwhile; the control then stays usable, but reports nothing more.
  bool Report(ControlEvent event, const ControlValue& value = {});
  bool HasHandler() const { return static_cast<bool>(Handler_); }
  // Has a handler and an id, and is interactive: most controls report only then.
  bool IsBound() const { return Handler_ && GetView()->Interactive; }
  void ReportIfBound(ControlEvent event, const ControlValue& value = {});

  // The key handling of a clickable control: Enter activates it, the rest is as in the base.
  bool ActivateOnEnter(KeyAction action);
  // Whether a view, which may be null, is the control's or lies inside it.
  bool IsOwnView(const CView* view) const;

  // A text in the default size and colour. Null without memory.
  static CTextElement* CreateText(CView* parent);
  // Hands a text the control's font, size and line rule, as far as they are set.
  void ApplyFont(CTextElement& text) const;
  // Gives a part the inner view's width or height, unless the part finds its own.
  void FitWidthToInner(CView& part) const;
  void FitHeightToInner(CView& part) const;
  // Gives the view a look's background and `text` its colour, as far as they are set. The normal
  // background is applied even when it is not, to undo the others.
  void ShowLookColors(Look look, CTextElement& text);
  // Switches the frame's three parts at once.
  void ShowFrame(bool show);

  // For containers, on Notification::FocusGained: remembers through which child the focus came,
  // and passes the news on.
  void RememberFocusChild();
  // Left and Up go backward, the other keys forward.
  static Direction DirectionOf(Notification key);
  // Where the focus goes from that child; with `wrap`, on from the other end. Null for nowhere.
  CView* FindFocusBesideChild(Direction way, bool wrap) const;
  // Puts the parent's children back in their order, and posts Notification::LayoutChanged.
  void RestoreSiblingOrder();

  // Moves `content` so that an edge of `item` lies `margin` inside the same edge of `viewport`.
  void AnimateScrollTo(CView& content, const CView& item, const CView& viewport, int32_t margin,
                       Axis axis, ScrollEdge edge);
  // The same, vertically and at once.
  static void ScrollTo(CView& content, const CView& item, const CView& viewport, int32_t margin,
                       ScrollEdge edge);
  // Whether an edge of `item` lies beyond the same edge of `viewport`.
  static bool SticksOut(const CView& item, const CView& viewport, Axis axis, ScrollEdge edge);
  // Jumps to the end of a scroll under way, so that positions can be relied on.
  void FinishScroll();

  // The scroll animator's cookie is 0; a subclass gives its own animators others.
  void OnStep(uint32_t cookie, double t) override;

  ValueKind Kind_ = ValueKind::None;
  ContainerSpacing Spacing_;
  bool Hovered_ = false;
  bool Focused_ = false;
  bool Selected_ = false;

 private:
  void ApplyViewProperty(const PROPERTY_ITEM& item);
  void ApplyFrameProperty(const PROPERTY_ITEM& item);
  void ApplySpacingProperty(const PROPERTY_ITEM& item);
  void ShowCursor(uint32_t imageId) const;

  WidgetState State_ = WidgetState::Normal;
  bool SingleLine_ = false;
  EventHandler Handler_;
  AuxData AuxData_;

  // Made with the first animated scroll: only containers that scroll ever need it.
  struct ScrollMotion final : PoolObject {
    explicit ScrollMotion(CAnimationListener& listener);

    CAnimator Animator;
    WeakRef<CView> Content;
    Axis Along = Axis::Vertical;
    int32_t From = 0;
    int32_t To = 0;
  };

  std::unique_ptr<ScrollMotion> Scroll_;
};

// A control whose look follows the pointer, the focus and its state, and that ignores the pointer
// unless it is enabled.
class CResponsiveControl : public CControl {
 public:
  void SetState(WidgetState state) override;
  void OnPointerOver(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusGained() override;
  void OnFocusLost() override;

 protected:
  // Run after the look has changed.
  virtual void OnHoverBegan(const PointerEvent& /*event*/) {}
  virtual void OnHoverEnded(const PointerEvent& /*event*/) {}
};
