// The node of the display tree: every page, control, text and picture on the screen is a view.
//
// Lifetime. A parent owns its children, and a view its element. Handlers rebuild pages while their
// own control is still on the stack, so RemoveChild destroys nothing: the subtree leaves the
// screen, the focus order and every WeakRef at once, but stays whole until the loop's pass is over.
// Hence a plain pointer to a view or an element is good for the whole of a handler, across modal
// loops too. Keep one for longer only to your own parts; for anything else use a WeakRef.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "gfx/bitmap.h"
#include "gfx/paint.h"
#include "gui/arranger.h"
#include "gui/delegate.h"
#include "gui/element.h"
#include "gui/linked_list.h"
#include "platform/ref.h"
#include "platform/uefi/base.h"

enum class Alignment : uint8_t { Start, Center, End, None };

enum class Direction : uint8_t { Backward, Forward };

class CView final : public PoolObject, public WeakTarget {
  ListLink<CView> SiblingLink_;

 public:
  using ChildList = LinkedList<CView, &CView::SiblingLink_>;

  // Makes a plain view as the last child of `parent`. Null for a null parent or without memory.
  static CView* Create(CView* parent);

  CView();
  ~CView();

  // ---- The tree. Children are drawn first to last. ----

  CView* GetParent() const { return Parent_; }
  const ChildList& Children() const { return Children_; }
  CView* GetFirstChild() const { return Children_.First(); }
  CView* GetLastChild() const { return Children_.Last(); }
  CView* GetNext() const { return SiblingLink_.Next; }
  CView* GetPrev() const { return SiblingLink_.Prev; }
  CView* GetSibling(Direction way) const {
    return way == Direction::Forward ? GetNext() : GetPrev();
  }
  // Rises with every view made, so it tells the order in which siblings were added.
  uint64_t GetSerial() const { return Serial_; }

  void NotifyChildAdded(CView& child);
  void RemoveChild(CView& child);
  void RemoveFromParent();
  bool IsRemoved() const { return Removed_; }

  // A null anchor stands for the bottom of the drawing order.
  void MoveChildAfter(CView* anchor, CView& child);
  void MoveChildToEnd(CView& child) { MoveChildAfter(GetLastChild(), child); }
  void MoveChildToStart(CView& child) { MoveChildAfter(nullptr, child); }
  void BringToFront();
  void SendToBack();

  // Reorders the children by `less(const CView&, const CView&)`; equals keep their order.
  template <typename Less>
  void SortChildren(Less less);

  // Depth first, starting with this view.
  CView* FindById(uint32_t id);
  bool IsDescendantOf(const CView& ancestor) const;
  // The nearest ancestor that has a controller.
  CView* GetControlledAncestor() const;

  CElement* GetController() const { return Controller_.get(); }
  // The controller, if it carries T's owner tag.
  template <typename T>
  T* GetControllerAs() const {
    CElement* element = GetController();
    return element && element->IsOwner(&T::kOwnerTag) ? static_cast<T*>(element) : nullptr;
  }

  // ---- Geometry, in pixels from the coordinate parent. ----

  int32_t GetX() const { return X_; }
  int32_t GetY() const { return Y_; }
  int32_t GetWidth() const { return Width_; }
  int32_t GetHeight() const { return Height_; }
  void SetX(int32_t x);
  void SetY(int32_t y);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);

  // On the screen.
  gfx::IntRect GetBounds() const;
  int32_t GetAbsoluteX() const { return GetBounds().Left; }
  int32_t GetAbsoluteY() const { return GetBounds().Top; }
  int32_t GetRelativeX(const CView& other) const { return other.GetAbsoluteX() - GetAbsoluteX(); }
  int32_t GetRelativeY(const CView& other) const { return other.GetAbsoluteY() - GetAbsoluteY(); }
  bool ContainsPoint(int32_t x, int32_t y) const { return GetBounds().Contains(x, y); }
  bool IsOnScreen() const;

  // The parent, unless another view was set or handed down as the parent's ChildOrigin.
  CView* GetCoordinateParent() const;
  // Refuses, with false, an origin that was made after this view: it might depend on this one, and
  // positions must never go round in a circle. The view then keeps the coordinates it had.
  [[nodiscard]] bool SetCoordinateParent(CView* origin);

  // The topmost visible view at a point of the screen.
  CView* HitTest(int32_t x, int32_t y, bool onlyPointerEnabled);

  // ---- Layout ----

  CArranger* GetArranger() const { return Arranger_; }
  // The arranger must belong to the element of this view or of an ancestor.
  void SetArranger(CArranger& arranger);
  void ArrangeChildren() { RequestLayout(true, false); }
  // Follows the extent of the visible children, as far as AutoSize, AutoWidth and AutoHeight ask.
  void SizeToContent() { Layout(false); }
  void Layout(bool arrange) { RequestLayout(arrange, true); }

  Alignment GetHorizontalAlignment() const { return HorizontalAlignment_; }
  Alignment GetVerticalAlignment() const { return VerticalAlignment_; }
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);

  // The nearest ancestor that clips its children, else the root view.
  CView* GetClipAncestor() const;
  void MoveIntoClip();

  // ---- Appearance ----

  // Has the view painted again.
  void Invalidate();
  // Has the view's area composed again from the layers as they are.
  void InvalidateBounds();
  bool IsDirty() const { return Dirty_; }

  bool GetVisible() const { return Visible_; }
  void SetVisible(bool visible);
  uint8_t GetAlpha() const { return Alpha_; }
  void SetAlpha(uint8_t alpha);
  uint8_t GetEffectiveAlpha() const;

  // The foreground is the colour of texts and shapes; a new view takes its parent's.
  gfx::Color GetBackgroundColor() const { return BackgroundColor_; }
  gfx::Color GetForegroundColor() const { return ForegroundColor_; }
  void SetBackgroundColor(gfx::Color color);
  void SetForegroundColor(gfx::Color color);

  // The parts of a frame, for the element to paint.
  bool GetBorderGlow() const { return BorderGlow_; }
  bool GetDrawBorder() const { return DrawBorder_; }
  bool GetFillBackground() const { return FillBackground_; }
  void SetBorderGlow(bool on) { SetPaintFlag(BorderGlow_, on); }
  void SetDrawBorder(bool on) { SetPaintFlag(DrawBorder_, on); }
  void SetFillBackground(bool on) { SetPaintFlag(FillBackground_, on); }

  // The picture is stretched over the view. It is null when it could not be loaded.
  const gfx::Bitmap* GetImage() const { return Image_; }
  bool GetShowImage() const { return ShowImage_; }
  void SetShowImage(bool show) { SetPaintFlag(ShowImage_, show); }
  // With id 0 the GUID names a firmware file, else an image package.
  void SetImageById(const EFI_GUID& guid, uint32_t id);
  void SetImageByName(std::string_view path);
  // Pixels of the view's own size, replacing those stored under the same key.
  void SetImageFromData(std::span<const gfx::Pixel> pixels, const EFI_GUID& key);

  bool GetClipChildren() const { return ClipChildren_; }
  void SetClipChildren(bool clip);
  // Degrees, clockwise, about the pivot; the children turn with the view.
  int32_t GetRotation() const { return Rotation_; }
  void SetRotation(int32_t degrees);
  void SetPivotX(int32_t x);
  void SetPivotY(int32_t y);
  // Pixels around the view that are composed again with it.
  void SetOverdraw(int32_t width);
  void SetScale(float scale);
  // The matrix must outlive the view; null for none.
  void SetColorMatrix(const gfx::ColorMatrix* matrix);
  // Composes the view and its children from one cached bitmap.
  void SetCacheSubtree(bool cache);
  // Blurs the whole screen behind the view, at every frame.
  void SetBlurBackdrop(bool blur);

  // The cached rendering of this view alone; null for a view that needs none.
  const gfx::Bitmap* GetLayer() const { return Layer_.IsEmpty() ? nullptr : &Layer_; }
  // Frees the layers of the subtree; they are painted again when they are next needed.
  void ReleaseLayers();

  // ---- Events, handed to the controller. ----

  // Without a controller, all but click, aux button and drag go on to the parent.
  void OnPointerDown(const PointerEvent& event) { Bubble(&CElement::OnPointerDown, event); }
  void OnPointerUp(const PointerEvent& event) { Bubble(&CElement::OnPointerUp, event); }
  void OnUpElsewhere(const PointerEvent& event) { Bubble(&CElement::OnUpElsewhere, event); }
  void OnPointerOver(const PointerEvent& event) { Bubble(&CElement::OnPointerOver, event); }
  void OnPointerLeave(const PointerEvent& event) { Bubble(&CElement::OnPointerLeave, event); }
  void OnClick(const PointerEvent& event) { Forward(&CElement::OnClick, event); }
  void OnAuxButton(const PointerEvent& event) { Forward(&CElement::OnAuxButton, event); }
  void OnDrag(const PointerEvent& event) { Forward(&CElement::OnDrag, event); }
  void OnFocusGained() { Forward(&CElement::OnFocusGained); }
  void OnFocusLost() { Forward(&CElement::OnFocusLost); }
  void OnTimer(uint32_t parameter) { Forward(&CElement::OnTimer, parameter); }
  bool HandleKey(KeyAction action);
  // Offers a key to the ancestors, nearest first, until one uses it.
  bool BubbleKey(KeyAction action);

  void Notify(Notification code) { Forward(&CElement::OnNotify, code); }
  // To the nearest ancestor that has a controller.
  void PostNotifyUp(Notification code);
  // To this view and all below it.
  void BroadcastNotify(Notification code);

  // A delegate that already watches a view is taken from it.
  void AddDelegate(CEventDelegate& delegate, ViewEvent mask);
  void RemoveDelegate(CEventDelegate& delegate);
  void SignalDelegates(ViewEvent event);

  // ---- Focus ----

  // The first view that can take the focus, from `start` (which may be null) on through its
  // siblings. Inside a container the remembered focus child is tried first.
  static CView* FindFocus(CView* start, Direction way);
  static CView* FindNextFocus(CView* start) { return FindFocus(start, Direction::Forward); }
  static CView* FindPrevFocus(CView* start) { return FindFocus(start, Direction::Backward); }

  // The descendant through which the focus last entered this container.
  CView* GetChainNext() const { return ChainNext_.get(); }
  // Anything but a descendant counts as null, so a chain always ends.
  void SetChainNext(CView* descendant);
  // With SelectionEnabled, moves the Selected mark to the end of the chain.
  void AdvanceSelection();

  // ---- Properties that take effect when they are next read. ----

  WeakRef<CView> ChildOrigin;  // the coordinate parent of children added later
  uint32_t Id = 0;
  int32_t AutoWidthPadding = 0;
  int32_t MarginX = 0;  // kept by the start and end alignments
  int32_t MarginY = 0;

  bool Interactive = false;  // with Focusable and Visible: can take the keyboard focus
  bool Focusable = false;
  bool KeyRedirect = false;  // its keys go to the view after it in the focus order
  bool PointerEnabled = false;
  bool SelectionEnabled = false;
  bool Selected = false;

  bool ExcludeFromLayout = false;
  bool AutoSize = false;
  bool AutoWidth = false;
  bool AutoHeight = false;
  bool KeepInsideClip = false;  // MoveIntoClip after every change of size
  bool IgnoreChildOrigin = false;

  bool HasContent = true;  // false: draws nothing itself, until it gets a colour or a picture
  bool Opaque = false;     // the element paints every pixel with full alpha
  bool KeepLayerContent = false;
  gfx::BlurStyle BlurStyle = gfx::BlurStyle::Normal;

 private:
  friend class CCompositor;
  friend class CElement;
  friend class CFocusManager;
  friend class CLayoutBatch;
  friend class CRemovedViews;

  template <typename... Params, typename... Args>
  void Forward(void (CElement::*handler)(Params...), const Args&... args) {
    if (Controller_) (GetController()->*handler)(args...);
  }
  void Bubble(void (CElement::*handler)(const PointerEvent&), const PointerEvent& event);

  void AppendChild(CView& child);
  void MarkRemoved();
  gfx::IntRect GetBoundsIn(const gfx::IntRect& parentBounds) const;
  CView* HitTestIn(const gfx::IntRect& parentBounds, int32_t x, int32_t y, bool onlyPointerEnabled);
  void Move(int32_t& coordinate, int32_t value, ViewEvent event, void (CElement::*hook)());
  void Resize(int32_t& length, int32_t value, ViewEvent event, void (CElement::*hook)());
  void RunLayout();
  void FitChildren();
  void Align();
  void RequestLayout(bool arrange, bool fit);

  template <typename T>
  void SetAndRecompose(T& property, T value);
  void SetPaintFlag(bool& flag, bool on);
  void SetImage(const gfx::Bitmap* image);

  // Wider fields first, so that the many views of a page waste no room on padding.
  CView* Parent_ = nullptr;
  ChildList Children_;
  CArranger* Arranger_ = nullptr;
  std::unique_ptr<CElement> Controller_;
  LinkedList<CEventDelegate, &CEventDelegate::ViewLink_> Delegates_;
  const uint64_t Serial_;
  ListLink<CView> RemovedLink_;
  ListLink<CView> BatchLink_;
  ListLink<CView> FocusLink_;
  WeakRef<CView> Origin_;  // null: the parent
  WeakRef<CView> ChainNext_;
  WeakRef<CView> ChainSelection_;
  const gfx::ColorMatrix* ColorMatrix_ = nullptr;
  const gfx::Bitmap* Image_ = nullptr;
  gfx::Bitmap Layer_;
  gfx::Bitmap SubtreeCache_;

  int32_t X_ = 0;
  int32_t Y_ = 0;
  int32_t Width_ = 0;
  int32_t Height_ = 0;
  uint32_t ChildCount_ = 0;
  gfx::Color BackgroundColor_ = gfx::kTransparent;
  gfx::Color ForegroundColor_ = gfx::kTransparent;
  int32_t Rotation_ = 0;
  int32_t PivotX_ = 0;
  int32_t PivotY_ = 0;
  int32_t OverdrawWidth_ = 0;
  float Scale_ = 1;

  bool Removed_ = false;
  bool IsOrigin_ = false;  // of a view that is not its child
  Alignment HorizontalAlignment_ = Alignment::None;
  Alignment VerticalAlignment_ = Alignment::None;
  bool InLayout_ = false;
  bool NeedsArrange_ = false;
  bool NeedsFit_ = false;
  bool FocusEnabled_ = false;

  bool Visible_ = true;
  bool Dirty_ = false;
  bool Culled_ = true;  // not drawn in the last frame; a new view has never been drawn
  bool BorderGlow_ = false;
  bool DrawBorder_ = true;
  bool FillBackground_ = true;
  bool ShowImage_ = false;
  bool ClipChildren_ = false;
  bool CacheSubtree_ = false;
  bool BlurBackdrop_ = false;
  uint8_t Alpha_ = gfx::kOpaque;
};

template <typename Less>
void CView::SortChildren(Less less) {
  // Insertion sort: only a child or two are ever out of place.
  for (CView* child = GetFirstChild(); child;) {
    CView* const next = child->GetNext();
    CView* anchor = child->GetPrev();
    while (anchor && less(*child, *anchor)) anchor = anchor->GetPrev();
    MoveChildAfter(anchor, *child);
    child = next;
  }
}

// While one exists, views with many children put their layout off until the outermost batch ends,
// so that filling a list takes linear time. Put one around the building or refreshing of a page;
// inside it, do not rely on the positions of a long list's rows.
class CLayoutBatch {
 public:
  CLayoutBatch();
  CLayoutBatch(const CLayoutBatch&) = delete;
  CLayoutBatch& operator=(const CLayoutBatch&) = delete;
  ~CLayoutBatch();

  // Carries out now what has been put off.
  static void Flush();

 private:
  friend class CView;

  static bool Postpone(CView& view);

  static int32_t Depth_;
  static LinkedList<CView, &CView::BatchLink_> Postponed_;
};

// The subtrees that have left the tree and wait to be destroyed.
class CRemovedViews {
 public:
  // The serial number that the next view will get.
  static uint64_t NextSerial();

  // Destroys those made since `serial`. A loop passes the number at its own start: an older view
  // may still be in use by the handler that runs the loop.
  static void DestroySince(uint64_t serial);

 private:
  friend class CView;

  static LinkedList<CView, &CView::RemovedLink_> Waiting_;
};
