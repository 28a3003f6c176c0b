// The state that the graphical loops share: requests, the latest input, and who listens to it.
// The framework uses no firmware events; everything happens inside one polling loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gui/slot_table.h"
#include "platform/keys.h"

class CView;

enum class UiEvent : uint8_t {
  Render = 1,  // paint the dirty views into their layers
  Composite,   // compose the dirty region and write it to the screen
  Animate,
};

class CUiEventSubscriber {
 public:
  virtual void HandleUiEvent(UiEvent event) = 0;

 protected:
  ~CUiEventSubscriber() = default;
};

class CTickClient {
 public:
  virtual void Tick() = 0;

 protected:
  ~CTickClient() = default;
};

class CKeyListener {
 public:
  virtual void HandleKey(KeyAction action) = 0;
  virtual void RegisterFocusable(CView& /*view*/, bool /*enabled*/) {}
  virtual void FocusFirst() {}
  virtual void ClearFocus() {}
  virtual void SetFocus(CView& /*view*/) {}

 protected:
  ~CKeyListener() = default;
};

// Positions are on the screen. A listener gives up its slot when it is destroyed.
class CPointerListener {
 public:
  virtual void OnMove(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnLeftDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnLeftUp(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnRightDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnRightUp(int32_t /*x*/, int32_t /*y*/) {}
  virtual void OnThirdDown(int32_t /*x*/, int32_t /*y*/) {}
  virtual void ResetHover() {}

 protected:
  ~CPointerListener();
};

enum class PointerButton : uint8_t { None, Left, Right, Third, WheelUp, WheelDown };

struct POINTER_STATE {
  int32_t X = 0;
  int32_t Y = 0;
  PointerButton Button = PointerButton::None;

  bool operator==(const POINTER_STATE&) const = default;
};

class CPointerReader;

class CUiState {
 public:
  static constexpr size_t kListenerSlots = 5;
  static constexpr size_t kTickSlots = 20;
  static constexpr size_t kSubscriptions = 10;

  // Both are false when their table is full; a period of 0 is refused too.
  bool SubscribeUiEvent(CUiEventSubscriber& subscriber, UiEvent event);
  bool AddTickClient(CTickClient& client, uint32_t periodMilliseconds);

  void PublishUiEvent(UiEvent event);
  // A late client is called once for each period it missed, and keeps its phase.
  void FireTickSlots();

  // Each ends its kind of loop after the current pass, and is cleared when such a loop starts.
  bool QuitRequested = false;
  bool ModalQuitRequested = false;

  bool RenderRequested = false;
  bool CompositeRequested = false;
  bool AnimationRequested = false;

  KeyRecord LastKey{};
  bool LastKeyIsExtended = false;  // the key-code protocol is the key source

  CPointerReader* PointerDevice = nullptr;
  int32_t PointerX = 0;
  int32_t PointerY = 0;
  bool LeftHeld = false;
  bool RightHeld = false;

  SlotTable<CKeyListener, kListenerSlots> KeyListeners;
  SlotTable<CPointerListener, kListenerSlots> PointerListeners;

 private:
  struct UI_EVENT_SUBSCRIPTION {
    CUiEventSubscriber* Subscriber = nullptr;
    UiEvent Event{};
  };
  struct UI_TICK_SLOT {
    CTickClient* Client = nullptr;
    uint32_t Period = 0;
    uint64_t LastFired = 0;
  };

  std::array<UI_EVENT_SUBSCRIPTION, kSubscriptions> Subscriptions_;
  std::array<UI_TICK_SLOT, kTickSlots> TickSlots_;
};

CUiState& GetUiState();

void BroadcastFocusRegistration(CView& view, bool enabled);
void BroadcastFocusFirst();
// Moves the keyboard focus; nothing for null.
void BroadcastFocusChange(CView* view);

// For a page switch: empties the focus order, forgets the hovered view, and ends any press or drag
// without a click.
void ResetKeyListeners();
void ResetPointerListeners();
void CancelPointerCaptures();
