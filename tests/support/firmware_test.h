// The GoogleTest fixture for code that runs on firmware.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/services.h"
#include "tests/firmware/machine.h"

// Powers a machine on for each test. Its parts are members of the fixture: Pool, Variables,
// Keyboard, Console, Display and the rest of tests/firmware/machine.h.
class FirmwareTest : public firmware::Machine, public testing::Test {
 protected:
  using Ending = firmware::Ending;
  using Machine::Run;

  // Runs `attempt` with its first allocation failing, then with its second, and so on, and a last
  // time with none failing. Pool.Failures.Fired() tells it which case it is in. The failure is
  // still planned while it checks its results, so it should do that without the pool.
  void FailEachAllocation(const std::function<void()>& attempt);

  // The same for code that leaves global state: each attempt runs in a copy of this process.
  void FailEachAllocationInOwnProcess(const std::function<void()>& attempt);

  // Runs `code` in a copy of this process, so that nothing it changes remains, and returns its
  // answer. A failure or a crash in the copy fails the test.
  static bool InOwnProcess(const std::function<bool()>& code);

  // Saves the display as screenshots/NAME.png below the working directory.
  void SaveScreenshot(const std::string& name) const {
    Display.SavePng("screenshots/" + name + ".png");
  }
};

// Fails the test if its scope leaves more pool blocks or events than it found.
class LeakCheck {
 public:
  LeakCheck() = default;
  LeakCheck(const LeakCheck&) = delete;
  LeakCheck& operator=(const LeakCheck&) = delete;
  ~LeakCheck();

 private:
  firmware::Machine& Machine_ = firmware::Machine::Current();
  size_t Blocks_ = Machine_.Pool.LiveBlocks();
  size_t Events_ = Machine_.Events.LiveEvents();
};
