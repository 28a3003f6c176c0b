/*
 * Runs the main loop beside the test, on a screen opened before it and closed after it.
 */
#include "tests/support/gui_test.h"

#include "gui/loop.h"

void GuiTest::SetUp() {
  ASSERT_EQ(OpenScreen(*Display.Protocol()), EFI_SUCCESS);
  Reader_.emplace(Pointer.Protocol());
  Start(RunMainLoop);
}

void GuiTest::TearDown() {
  // Looked at before Stop, which would make a running loop end.
  EXPECT_NE(Ended(), Ending::Stuck);
  Stop();
  CloseScreen();
}

CView* GuiTest::AddView(CView* parent, const gfx::IntRect& bounds, gfx::Color color) {
  CView* view = CView::Create(parent);
  view->SetPosition(bounds.Left, bounds.Top);
  view->SetSize(bounds.Width(), bounds.Height());
  view->SetBackgroundColor(color);
  return view;
}
