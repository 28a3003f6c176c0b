// An element that writes down what reaches it, and runs a test's action for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/ui_state.h"
#include "gui/view.h"

using Log = std::vector<std::string>;

// Turns the calls that reach an element into lines of a shared log, such as "first click", so a
// test can compare what arrived and in which order. The handlers go through Note, which can also
// run a test's Action in the middle of an event. Add makes a probe that can receive pointer and
// focus at once. The log is held by reference and written to by the destructor, so it must outlive
// the probe.
class Probe : public CElement {
 public:
  Probe(std::string name, Log& log) : Name_(std::move(name)), Log_(log) {}
  ~Probe() override { Log_.push_back(Name_ + " destroyed"); }

  // Takes the pointer and the focus.
  static Probe* Add(CView* parent, const gfx::IntRect& bounds, const std::string& name, Log& log) {
    auto* probe = CreateElement<Probe>(parent, name, log);
    CView& view = *probe->GetView();
    view.SetPosition(bounds.Left, bounds.Top);
    view.SetSize(bounds.Width(), bounds.Height());
    view.PointerEnabled = view.Interactive = view.Focusable = true;
    // The flags are set first, so the view is already focusable when it is registered.
    BroadcastFocusRegistration(view, true);
    return probe;
  }

  void Note(const std::string& event) {
    Log_.push_back(Name_ + " " + event);
    // Trigger is the bare event, "click" and not "first click". Set Action along with it, since
    // calling an empty function throws.
    if (event == Trigger) Action();
    ++Notes;  // the sanitizer would catch an element that its action has destroyed
  }

  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnUpElsewhere(const PointerEvent&) override { Note("elsewhere"); }
  void OnClick(const PointerEvent&) override { Note("click"); }
  void OnAuxButton(const PointerEvent&) override { Note("aux"); }
  void OnDrag(const PointerEvent&) override { Note("drag"); }
  void OnPointerOver(const PointerEvent&) override { Note("over"); }
  void OnPointerLeave(const PointerEvent&) override { Note("leave"); }
  void OnFocusGained() override { Note("gained"); }
  void OnFocusLost() override { Note("lost"); }
  void OnTimer(uint32_t) override { Note("timer"); }
  bool OnKey(KeyAction action) override {
    Note("key");
    return action == UsedKey;
  }

  std::string Trigger;
  std::function<void()> Action;
  // A key equal to this is reported as used; other keys are declined.
  KeyAction UsedKey = KeyAction::None;
  int Notes = 0;

 private:
  std::string Name_;
  Log& Log_;
};
