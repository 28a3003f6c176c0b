// The GoogleTest fixtures for code that needs the started driver.
#pragma once

#include "engine/tables/records.h"
#include "tests/support/firmware_test.h"
#include "tests/support/reference_board.h"

// The reference board, still switched off, for tests that first prepare variables or devices.
class BoardTest : public FirmwareTest {
 protected:
  // Starts the board and the driver. The boot phase is not run.
  EFI_STATUS PowerOn() { return PowerOnBoard(*this); }

  // Builds the tables, defaults and cache over the published forms, as entering setup does.
  static void OpenSetup();

  // The first control of the tables that matches. The test ends if there is none.
  static SETUP_CONTROL& FindControl(const std::function<bool(const SETUP_CONTROL&)>& matches);
  // By its English prompt.
  static SETUP_CONTROL& Control(std::u16string_view prompt);
};

// The same with the driver started.
class DriverTest : public BoardTest {
 protected:
  void SetUp() override { ASSERT_EQ(PowerOn(), EFI_SUCCESS); }
};
