// The root of the text-mode classes, and how an object tells its owner what the user did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "platform/pool.h"
#include "textui/input_source.h"

enum class ControlEventKind : uint8_t {
  Cancelled,
  Chosen,        // Index: the button or list item.
  GoToPage,      // Index: the page id.
  PageSelected,  // Index: the page id, from the page list.
  ValueChanged,
};

struct TM_CONTROL_EVENT {
  ControlEventKind Kind = ControlEventKind::Cancelled;
  uint16_t Index = 0;
  // For a value: where it is stored, and its bytes. They last only for the call.
  uint32_t VariableIndex = 0;
  uint16_t Offset = 0;
  ByteSpan Value{};
};

class TM_OBJECT;

class TM_OWNER {
 public:
  virtual void OnControlEvent(TM_OBJECT& object, const TM_CONTROL_EVENT& event) = 0;

 protected:
  ~TM_OWNER() = default;
};

// An owner for a modal loop, which only needs to know how its dialog ended.
class DialogOutcome final : public TM_OWNER {
 public:
  void OnControlEvent(TM_OBJECT& /*object*/, const TM_CONTROL_EVENT& event) override {
    Ended = true;
    Cancelled = event.Kind == ControlEventKind::Cancelled;
    Index = event.Index;
  }

  bool Ended = false;
  bool Cancelled = false;
  uint16_t Index = 0;
};

class TM_OBJECT : public PoolObject {
 public:
  TM_OBJECT() = default;
  TM_OBJECT(const TM_OBJECT&) = delete;
  TM_OBJECT& operator=(const TM_OBJECT&) = delete;
  virtual ~TM_OBJECT() = default;

  // Draws into the working screen image and marks the rows.
  virtual EFI_STATUS Paint() { return EFI_SUCCESS; }

  // EFI_UNSUPPORTED leaves the event to the caller. Resetting it keeps it from everyone else.
  virtual EFI_STATUS OnInput(TM_INPUT_EVENT& /*event*/) { return EFI_UNSUPPORTED; }

  // Names who is told the result; null for nobody.
  void BindCallback(TM_OWNER* owner) { Owner_ = owner; }

 protected:
  TM_OWNER* Owner() const { return Owner_; }

  void Report(const TM_CONTROL_EVENT& event) {
    if (Owner_) Owner_->OnControlEvent(*this, event);
  }

 private:
  TM_OWNER* Owner_ = nullptr;
};
