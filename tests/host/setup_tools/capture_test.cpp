// F12, on a page and over other tools and popups.
#include "gfx/codecs/bmp.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/setup_test.h"

namespace {

using firmware::Path;
using testing::IsEmpty;

using CaptureTest = SetupTest;

// Drives F12 with key presses and judges it by the drives' files, the shown texts and the pixels.
// With a USB drive present, F12 brings up a prompt over the current page or popup, Enter saves,
// and another Enter closes the message. What lay underneath must then be back as it was.
TEST_F(CaptureTest, FileOnTheChosenDriveEqualsTheScreen) {
  AddDisk(Path::SataDrive());
  auto& first = AddDisk(Path::UsbDrive(0)).Files;
  auto& second = AddDisk(Path::UsbDrive(1)).Files;
  EnterAdvancedMode();
  Press(SCAN_F3);
  const std::vector<uint32_t> screen = Display.Pixels();
  Press(SCAN_F12, 2);
  SaveScreenshot("capture");
  Press(SCAN_DOWN);
  // The clock is set while the prompt is already open, so the name has to come from the moment of
  // saving: 2019-08-21 09:05:07 gives 190821090507.
  Calendar.Set({2019, 8, 21, 9, 5, 7});
  Press(kEnterKey);
  EXPECT_TRUE(PageShows(u"Image saved in fs2:\\190821090507.BMP"));
  Press(kEnterKey);
  EXPECT_EQ(Display.Pixels(), screen);

  EXPECT_THAT(first.List(), IsEmpty());
  const auto file = second.Contents(u"190821090507.BMP");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 3145782U);
  std::vector<uint32_t> saved(screen.size());
  ASSERT_EQ(gfx::DecodeBmp(*file, saved), EFI_SUCCESS);
  EXPECT_TRUE(std::ranges::equal(
      saved, screen, [](uint32_t a, uint32_t b) { return a == (b | gfx::kOpaquePixel); }));
}

TEST_F(CaptureTest, MissingFullAndReadOnlyDrivesAreReportedAndLeaveNoFile) {
  EnterAdvancedMode();
  Press(SCAN_F12, 2);
  EXPECT_TRUE(PageShows(u"Please ensure that USB flash drive"));
  Press(kEnterKey);
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));

  auto& files = AddDisk().Files;
  const auto expectFailure = [&](std::u16string_view message) {
    Press(SCAN_F12);
    Press(kEnterKey);
    EXPECT_TRUE(PageShows(message));
    Press(kEnterKey);
    EXPECT_THAT(files.List(), IsEmpty());
    EXPECT_EQ(files.OpenCount(), 0U);
  };
  // 1 << 20 is 1048576 bytes, less than the 3145782 that a capture takes in the test above, so the
  // write runs out of room partway and the partial file has to go.
  files.Capacity = 1 << 20;
  expectFailure(u"out of resources");
  files.ReadOnly = true;
  expectFailure(u"NTFS format is not supported");
}

TEST_F(CaptureTest, QuestionUnderTheCaptureCanStillBeAnswered) {
  AddDisk();
  EnterAdvancedMode();
  Press(SCAN_ESC);
  const std::vector<std::u16string> question = PageTexts();
  Press(SCAN_F12);
  Press(kEnterKey, 2);
  EXPECT_EQ(PageTexts(), question);
  ClickOn(u"Ok");
  EXPECT_FALSE(IsAdvancedFrame(gCurrentPage));
  EXPECT_NE(PageTexts(), question);
}

}  // namespace
