// The fixture for tests of the POST screen and its services.
#pragma once

#include "board/console/console_control.h"
#include "engine/state.h"
#include "engine/variables/cache.h"
#include "post/services/post_services.h"
#include "tests/support/driver_test.h"

class PostScreenTest : public BoardTest {
 protected:
  // Starts the driver, with the quiet-boot setting given.
  void StartDriver(LogoMode quietBoot) {
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    ENGINE_SETTINGS settings{};
    settings.QuietBoot = static_cast<uint8_t>(quietBoot);
    ASSERT_EQ(WriteVariableByIndex(kEngineSettingsVariable, BytesOf(settings)), EFI_SUCCESS);
  }

  void StartPostScreen(LogoMode quietBoot) {
    StartDriver(quietBoot);
    ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  }

  // Every cell of the console, with its colours.
  std::vector<firmware::TextConsole::Cell> Cells() const {
    std::vector<firmware::TextConsole::Cell> cells;
    for (size_t row = 0; row < Console.Rows(); ++row) {
      for (size_t column = 0; column < Console.Columns(); ++column)
        cells.push_back(Console.At(column, row));
    }
    return cells;
  }

  POST_SERVICES_INTERFACE& Post = gPostServices;
};
