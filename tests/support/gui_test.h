// The GoogleTest fixture for views and controls: an empty screen with the main loop running on it.
#pragma once

#include <optional>

#include "gui/pointer_reader.h"
#include "gui/root_element.h"
#include "tests/support/firmware_test.h"
#include "tests/support/gui_user.h"
#include "tests/support/test_pictures.h"

// A test builds under Page(), acts through GuiUser's methods, and looks at Display or calls
// SaveScreenshot. For another resolution, call Display.SetModes in a fixture's constructor.
class GuiTest : public FirmwareTest, protected GuiUser {
 protected:
  GuiTest() : GuiUser(static_cast<firmware::Machine&>(*this)) {}

  void SetUp() override;
  void TearDown() override;

  static CView* Page() { return GetRootElement()->GetView(); }
  // A plain view of one colour.
  static CView* AddView(CView* parent, const gfx::IntRect& bounds, gfx::Color color = 0);

  TestPictures Pictures{Handles};

 private:
  std::optional<CPointerReader> Reader_;
};
