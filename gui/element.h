// The base of all controllers: a view draws and decides nothing by itself, its element does.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "gfx/canvas.h"
#include "gui/notification.h"
#include "platform/keys.h"
#include "platform/pool.h"
#include "platform/ref.h"

class CControl;
class CView;

struct PointerEvent {
  // Relative to the view that the router addressed, also after the event has bubbled up.
  int32_t X = 0;
  int32_t Y = 0;
  CView* HitView = nullptr;  // the view under the pointer, if any
};

// The identity of a class that others look for in the tree. Such a class declares
// `static constexpr OwnerTag kOwnerTag{"CName"}` and passes it to SetOwner.
struct OwnerTag {
  const char* Name;
};

// An element belongs to its view, and lives as long as that does (see gui/view.h).
class CElement : public PoolObject, public WeakTarget {
 public:
  virtual ~CElement() = default;

  // Null only inside the constructor.
  CView* GetView() const { return View_; }

  // Whether the view has left the tree. Such an element only waits for the end of the loop's pass;
  // it must not call its owner, whose data may be gone.
  bool IsRemoved() const;

  void SetOwner(const OwnerTag* owner) { Owner_ = owner; }
  const OwnerTag* GetOwner() const { return Owner_; }
  bool IsOwner(const OwnerTag* owner) const { return Owner_ && Owner_ == owner; }
  virtual CControl* AsControl() { return nullptr; }

  // Override both together: a view gets a layer, and its element a call to Paint, only while
  // HasPaint is true. Invalidate the view when the answer changes.
  virtual bool HasPaint() const { return false; }
  virtual void Paint(gfx::Canvas& /*canvas*/) {}

  // All but OnDrag go on to the parent view by default.
  virtual void OnPointerDown(const PointerEvent& event);
  virtual void OnPointerUp(const PointerEvent& event);
  // The view has the focus, and a press on another view was released.
  virtual void OnUpElsewhere(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnAuxButton(const PointerEvent& event);
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerOver(const PointerEvent& event);
  virtual void OnPointerLeave(const PointerEvent& event);

  // Returns whether the key was used; if not, the ancestors are asked.
  virtual bool OnKey(KeyAction /*action*/) { return false; }
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}

  // Called by the view's setters, also when the value stays the same.
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

  virtual void OnTimer(uint32_t /*parameter*/) {}
  virtual void OnNotify(Notification /*code*/) {}
  virtual void UpdateSelected() {}

 protected:
  // The part of construction that needs the view or can fail: making child views and elements.
  // An override calls its base first, and makes all its parts before it sets the view's geometry.
  [[nodiscard]] virtual bool Build() { return true; }

 private:
  friend class CView;
  template <typename T, typename... Args>
  friend T* CreateElement(CView* parent, Args&&... args);

  static CElement* Attach(std::unique_ptr<CElement> element, CView* parent);

  CView* View_ = nullptr;
  const OwnerTag* Owner_ = nullptr;
};

// Makes an element with a view of its own as the last child of `parent`, which then owns both.
// Null, with nothing left behind, for a null parent or without memory.
template <typename T, typename... Args>
T* CreateElement(CView* parent, Args&&... args) {
  std::unique_ptr<CElement> element{new T(std::forward<Args>(args)...)};
  return static_cast<T*>(CElement::Attach(std::move(element), parent));
}
