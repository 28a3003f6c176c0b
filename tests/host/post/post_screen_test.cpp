#include "tests/host/post/post_screen_test.h"

#include <gmock/gmock.h>

#include "gfx/codecs/bmp.h"
#include "platform/board_item_control.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/oem_badging.h"
#include "platform/uefi/firmware_volume.h"
#include "post/logo/bgrt.h"
#include "post/logo/boot_logo.h"
#include "post/logo/picture_drawing.h"
#include "post/screen/post_screen.h"
#include "post/services/override.h"
#include "tests/firmware/storage/volume_image.h"
#include "tests/support/jpeg_peer.h"
#include "textui/console.h"

namespace {

using namespace std::chrono_literals;
using BGRT = EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE;

constexpr size_t kSmallLogoRows = 4;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr EFI_GUID kLogoFileGuid = {
    0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

firmware::Bytes WhiteBmp(gfx::PictureSize size) {
  firmware::Bytes file(gfx::BmpFileSize(size, gfx::BmpDepth::Rgb24));
  gfx::EncodeBmp(std::vector(size.PixelCount(), kWhite), size, gfx::BmpDepth::Rgb24, file);
  return file;
}

class LogoTest : public PostScreenTest {
 protected:
  // The bounds of all that is not black between two rows.
  PixelRect LitArea(uint32_t firstRow = 0, uint32_t endRow = UINT32_MAX) const {
    uint32_t left = UINT32_MAX, top = UINT32_MAX, right = 0, bottom = 0;
    for (uint32_t y = firstRow; y < std::min(endRow, Display.Height()); ++y) {
      const uint32_t* row = &Display.Pixels()[size_t{y} * Display.Width()];
      for (uint32_t x = 0, width = Display.Width(); x < width; ++x) {
        if (row[x] == 0) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = y + 1;
      }
    }
    return right == 0 ? PixelRect{} : PixelRect{left, top, {right - left, bottom - top}};
  }

  std::optional<BGRT> InstalledBgrt() const {
    const auto tables = Acpi.Find(AcpiSignature("BGRT"));
    return tables.size() == 1 ? ReadAt<BGRT>(tables[0], 0) : std::nullopt;
  }
};

TEST_F(LogoTest, WaitsForConsoleControlShowsTheLogoAndTabLeavesIt) {
  StartDriver(LogoMode::Logo);
  Post.PrintPostLine(u"Early line");
  EXPECT_EQ(Post.GetPostState(), 0);
  ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);

  EXPECT_EQ(Post.GetPostState(), 2);
  EXPECT_EQ(GetLogoBounds(), (PixelRect{312, 157, {400, 272}}));
  EXPECT_GE(LitArea(500).Top, 768 - 60 - 19) << "the prompt";
  EXPECT_FALSE(InstalledBgrt());
  EXPECT_FALSE(Console.Shows(u"Early line"));
  EXPECT_TRUE(HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(gST->ConsoleInHandle));

  Keyboard.Press(u'\t');
  Clock.Advance(600ms);
  EXPECT_EQ(Post.GetPostState(), 1);
  EXPECT_EQ(Console.Row(kSmallLogoRows), u"Early line");
  const PixelRect smallLogo = LitArea();
  EXPECT_GE(smallLogo.Top, (768 - 25 * 19) / 2);
  EXPECT_LE(smallLogo.Size.Height, kSmallLogoRows * 19);
  EXPECT_EQ(Post.ShowPostTextScreen(), EFI_UNSUPPORTED);
}

TEST_F(LogoTest, NativeModePublishesWhatTheScreenShows) {
  Display.SetModes({{1920, 1080}, {1024, 768}, {1280, 720}});
  StartDriver(LogoMode::NativeLogo);
  Display.Protocol()->SetMode(Display.Protocol(), 1);
  ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  ASSERT_EQ(Display.Width(), 1920);

  const BGRT table = InstalledBgrt().value_or(BGRT{});
  ASSERT_EQ(table.Status, EFI_ACPI_BGRT_STATUS_DISPLAYED);
  const gfx::PictureSize size = {400 * 432 / 272, 432};
  const ByteSpan bitmap{reinterpret_cast<const uint8_t*>(table.ImageAddress),
                        gfx::BmpFileSize(size, gfx::BmpDepth::Rgb24)};
  Picture logo;
  ASSERT_EQ(DecodePicture(bitmap, logo), EFI_SUCCESS);
  ASSERT_EQ(logo.Size, size);
  ASSERT_EQ(uint32_t{table.ImageOffsetY}, 1080 * 382 / 1000 - 432 / 2);
  for (size_t i = 0; i < logo.Pixels.size(); i += 7) {
    ASSERT_EQ(
        logo.Pixels[i] & ~gfx::kOpaquePixel,
        Display.Pixel(table.ImageOffsetX + i % size.Width, table.ImageOffsetY + i / size.Width));
  }

  LocateProtocol<LOGO_STATUS_INTERFACE>()->NotifyLogoOverwritten();
  EXPECT_EQ(InstalledBgrt().value_or(table).Status, 0);
  EXPECT_EQ(ChecksumFor(BytesOf(*gBgrtTable)), 0);
  UninstallBgrtTable();
  EXPECT_FALSE(InstalledBgrt());
}

TEST_F(LogoTest, NoPictureNoTable) {
  StartDriver(LogoMode::NativeLogo);
  Handles.RemoveProtocol(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid);
  ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  EXPECT_FALSE(InstalledBgrt());
}

TEST_F(LogoTest, ALogoThatCannotBeDecodedIsLeftOutWithItsReason) {
  constexpr gfx::PictureSize kSize = {64, 48};
  StartDriver(LogoMode::Logo);
  const auto show = [&](const firmware::Bytes& logo) {
    Handles.RemoveProtocol(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid);
    ASSERT_TRUE(
        Volumes.Add(firmware::BuildVolume({{kLogoFileGuid, EFI_FV_FILETYPE_FREEFORM,
                                            firmware::BuildSection(EFI_SECTION_RAW, logo)}})));
    StatusCodes.Clear();
    BlankGraphicsScreen();
    gLogoShown = LogoMode::Logo;
    ShowBootLogo();
  };
  const firmware::Bytes baseline = EncodeTestJpeg({.Size = kSize});
  show(baseline);
  ASSERT_EQ(LitArea(0, 500).Size, kSize);

  const firmware::Bytes logos[] = {
      EncodeTestJpeg({.Size = kSize, .Progressive = true}),
      EncodeTestJpeg({.Size = kSize, .LumaColumns = 2}),
      {baseline.begin(), baseline.begin() + baseline.size() / 2},
  };
  for (const firmware::Bytes& logo : logos) {
    show(logo);
    EXPECT_EQ(LitArea(0, 500), PixelRect{}) << &logo - logos;
    EXPECT_GE(LitArea(500).Top, 768 - 60 - 19) << "the prompt";
    EXPECT_THAT(
        StatusCodes.DebugLines,
        testing::ElementsAre(testing::HasSubstr("boot logo of " + std::to_string(logo.size()) +
                                                " bytes left out: Unsupported")));
  }
}

// A logo that no mode of the display can show is left out from its header, and one that cannot be
// decoded switches no mode: the display stays as it is without a logo.
TEST_F(LogoTest, ALogoThatNoModeShowsIsNotDecodedAndABrokenOneSwitchesNoMode) {
  constexpr gfx::PictureSize kLarge = {4000, 3000};
  Display.SetModes({{640, 480}, {1024, 768}});
  StartDriver(LogoMode::Logo);
  const firmware::Bytes large = EncodeTestJpeg({.Size = kLarge});
  const firmware::Bytes small = EncodeTestJpeg({.Size = {64, 48}});
  const firmware::Bytes broken = {small.begin(), small.begin() + small.size() / 2};
  const struct {
    LogoMode QuietBoot;
    const firmware::Bytes& Logo;
    const char* Reason;
  } cases[] = {
      {LogoMode::Logo, large, "Bad Buffer Size"},
      {LogoMode::Logo, broken, "Unsupported"},
      {LogoMode::NativeLogo, broken, "Unsupported"},
  };
  for (const auto& [quietBoot, logo, reason] : cases) {
    ENGINE_SETTINGS settings{};
    settings.QuietBoot = static_cast<uint8_t>(quietBoot);
    ASSERT_EQ(WriteVariableByIndex(kEngineSettingsVariable, BytesOf(settings)), EFI_SUCCESS);
    Handles.RemoveProtocol(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid);
    ASSERT_TRUE(
        Volumes.Add(firmware::BuildVolume({{kLogoFileGuid, EFI_FV_FILETYPE_FREEFORM,
                                            firmware::BuildSection(EFI_SECTION_RAW, logo)}})));
    StatusCodes.Clear();
    Display.Count = {};
    const size_t peak = Pool.PeakBytes();
    gLogoShown = quietBoot;
    ShowBootLogo();

    EXPECT_EQ(Display.Count.ModeSets, 0) << reason;
    EXPECT_EQ(Display.Width(), 640) << reason;
    EXPECT_LT(Pool.PeakBytes(), peak + kLarge.PixelCount() * sizeof(uint32_t)) << reason;
    EXPECT_THAT(
        StatusCodes.DebugLines,
        testing::ElementsAre(testing::HasSubstr(std::string{" bytes left out: "} + reason)));
  }
}

TEST_F(LogoTest, BadgesJoinTheLogoAndABrokenOneCostsThePrompt) {
  OEM_BADGING_PROTOCOL badging{[](OEM_BADGING_PROTOCOL*, uint32_t* instance, uint32_t*,
                                  uint8_t** data, size_t* size, Placement* where, int64_t* x,
                                  int64_t* y) {
    ByteBuffer file;
    if (*instance == 2 || !file.Assign(WhiteBmp({20, 10}))) return EFI_NOT_FOUND;
    *size = (*instance)++ == 0 ? file.size() : 60;
    *data = file.Release();
    *where = Placement::TopRight;
    *x = *y = 4;
    return EFI_SUCCESS;
  }};
  Handles.Install(&badging);
  StartPostScreen(LogoMode::Logo);
  EXPECT_EQ(GetLogoBounds(), (PixelRect{312, 4, {1020 - 312, 157 + 272 - 4}}));
  EXPECT_EQ(LitArea(500), PixelRect{});
}

TEST_F(LogoTest, LargeScreenGetsThePromptAsAPictureIfTheBoardWantsIt) {
  Display.SetModes({{3840, 1000}});
  StartPostScreen(LogoMode::Logo);
  EXPECT_GT(LitArea(840).Size.Width, 900);

  Variables.Set(u"SIBoardItemControl", BOARD_ITEM_CONTROL::kGuid, BytesOf(BOARD_ITEM_CONTROL{}));
  BlankLogoOnLargeScreen();
  EXPECT_EQ(LitArea(840), PixelRect{});
}

TEST_F(LogoTest, PicturesArePlacedAndClipped) {
  Display.SetModes({{200, 100}});
  StartDriver(LogoMode::Logo);
  const struct {
    PicturePosition Position;
    gfx::PictureSize Size;
    PixelRect Drawn;
  } cases[] = {
      {{Placement::Explicit, 3, 5}, {20, 10}, {3, 5, {20, 10}}},
      {{Placement::TopCenter, 3, 5}, {20, 10}, {90, 5, {20, 10}}},
      {{Placement::RightCenter, 3, 5}, {20, 10}, {177, 45, {20, 10}}},
      {{Placement::BottomRight, 3, 5}, {20, 10}, {177, 85, {20, 10}}},
      {{Placement::BottomLeft, 3, 5}, {20, 10}, {3, 85, {20, 10}}},
      {{Placement::LeftCenter, 3, 5}, {20, 10}, {3, 45, {20, 10}}},
      {{Placement::Center}, {20, 10}, {90, 33, {20, 10}}},
      {{Placement::Center}, {82, 10}, {59, 45, {82, 10}}},
      {{Placement::TopRight, 185, 95}, {20, 10}, {0, 95, {15, 5}}},
      {{Placement::TopLeft, 201, 0}, {20, 10}, {}},
      {{Placement::BottomRight, INT64_MIN, INT64_MAX}, {20, 10}, {}},
      {{Placement::Center}, {201, 10}, {}},
  };
  for (const auto& [position, size, drawn] : cases) {
    Display.SetModes({{200, 100}});
    EXPECT_EQ(DrawImage(WhiteBmp(size), position, ModeSwitch::Forbidden).Status, EFI_SUCCESS);
    EXPECT_EQ(LitArea(), drawn) << static_cast<int>(position.Where);
  }

  // An override's window that reaches past the picture, and a logo that scales to no width.
  gPostDisplayFlags = {.Unused{},
                       .PostScreenStarted = 0,
                       .OverridePlacesPictures = 1,
                       .Reserved{},
                       .X = 15,
                       .Y = 2,
                       .Width = 99,
                       .Height = 3};
  DrawImage(WhiteBmp({20, 10}), {}, ModeSwitch::Forbidden);
  const LogoBoundsRecorder recorder;
  DrawImage(WhiteBmp({1, 90}), {}, ModeSwitch::Forbidden);
  EXPECT_EQ(LitArea(), (PixelRect{15, 2, {5, 3}}));
  EXPECT_EQ(Display.Count.RefusedBlts, 0);
}

TEST_F(LogoTest, LargePictureSwitchesToTheLastNearestMode) {
  Display.SetModes({{100, 50}, {300, 200}, {900, 700}, {300, 200}});
  StartDriver(LogoMode::Logo);
  gNativeLogoMode = false;
  DrawImage(WhiteBmp({280, 190}), {Placement::Center}, ModeSwitch::Allowed);
  EXPECT_EQ(Display.Protocol()->Mode->Mode, 3);
  EXPECT_EQ(LitArea(), (PixelRect{10, 5, {280, 190}}));
}

TEST_F(LogoTest, ScalingBlendsNeighbours) {
  Picture source = Picture::Allocate({2, 1});
  source.Pixels[1] = 0xFFC86400;
  const Picture scaled = ScaleBitmap(source, {4, 2});
  const uint32_t row[] = {0xFF000000, 0xFF643200, 0xFFC86400, 0xFFC86400};
  EXPECT_TRUE(std::ranges::equal(std::span{scaled.Pixels}.last(4), row));
}

TEST_F(LogoTest, ProgressBarGrowsInWholeSteps) {
  StartDriver(LogoMode::Logo);
  EXPECT_EQ(Post.AdvancePostProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(Post.InitPostProgressBar(10, 10, 100, 8, 0), EFI_INVALID_PARAMETER);
  ASSERT_EQ(Post.InitPostProgressBar(10, 10, 100, 8, 3), EFI_SUCCESS);
  ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  EXPECT_EQ(Post.AdvancePostProgressBar(), EFI_SUCCESS);

  EXPECT_EQ(LitArea(0, 100), (PixelRect{10, 10, {99, 8}}));
  EXPECT_EQ(Display.Pixel(10 + 65, 14), 0xC0C0C0);
  EXPECT_EQ(Display.Pixel(10 + 66, 14), 0);
}

TEST_F(LogoTest, ScreenStartsWhicheverAllocationFails) {
  StartDriver(LogoMode::NativeLogo);
  FailEachAllocationInOwnProcess([&] {
    gLogoShown = LogoMode::NativeLogo;
    ShowBootLogo();
    EXPECT_EQ(Post.ShowPostTextScreen() == EFI_SUCCESS, Post.GetPostState() == 1);
  });
}

TEST_F(PostScreenTest, WithoutADisplayTheTextScreenIsUsed) {
  Display.Unplug();
  StartPostScreen(LogoMode::Logo);
  EXPECT_EQ(Post.GetPostState(), 0);
  InitializePostScreen();
  Post.PrintPostLine(u"Serial only");
  EXPECT_EQ(Console.Row(0), u"Serial only");
}

TEST_F(PostScreenTest, LinesWrapScrollAndSurviveARedraw) {
  StartDriver(LogoMode::None);
  for (char16_t line = u'A'; line <= u'Z'; ++line) Post.PrintPostLine(std::u16string{line}.c_str());
  Post.PrintPostLineEx(u"Memory", kPostLineContinue);
  ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  EXPECT_EQ(Console.Row(kSmallLogoRows - 1), u"");
  EXPECT_EQ(Console.Row(kSmallLogoRows), u"G");

  Post.PrintPostLineEx(u" test: 10%", kPostLineContinue);
  Post.PrintPostLine(u"\rMEM");
  Post.PrintPostLine((u"\x1b[1;32;41m" + std::u16string(85, u'w')).c_str());
  Post.PrintPostLine(u"plain\r\nlast");
  for (int time = 0; time < 2; ++time, RedrawPostScreen()) {
    EXPECT_EQ(Console.Row(kSmallLogoRows), u"K") << Console.Text();
    EXPECT_EQ(Console.Row(20), u"MEMory test: 10%");
    EXPECT_EQ(Console.Row(21), std::u16string(80, u'w'));
    EXPECT_EQ(Console.Row(22), u"wwwww");
    EXPECT_EQ(Console.At(4, 22).Attribute, 0x4A);
    EXPECT_EQ(Console.At(0, 23).Attribute, 0x07);
    EXPECT_EQ(Console.Row(24), u"last");
  }
}

TEST_F(PostScreenTest, OnAConsoleOfTwentyFourRowsTheLinesEndOnItsLastRow) {
  Console.Protocol()->QueryMode = [](EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, size_t mode, size_t* columns,
                                     size_t* rows) {
    if (mode != 0) return EFI_UNSUPPORTED;
    *columns = 80;
    *rows = 24;
    return EFI_SUCCESS;
  };
  StartPostScreen(LogoMode::None);
  for (char16_t line = u'A'; line <= u'Z'; ++line) Post.PrintPostLine(std::u16string{line}.c_str());
  Post.PrintPostLine(std::u16string(100, u'w').c_str());

  EXPECT_EQ(Console.Row(kSmallLogoRows), u"I") << Console.Text();
  EXPECT_EQ(Console.Row(21), u"Z");
  EXPECT_EQ(Console.Row(22), std::u16string(80, u'w'));
  EXPECT_EQ(Console.Row(23), std::u16string(20, u'w'));
  EXPECT_EQ(Console.Row(24), u"");
}

TEST_F(PostScreenTest, ServicesRefuseWhatTheyCannotDo) {
  StartPostScreen(LogoMode::None);
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL color{};
  uint64_t column = 0;
  uint64_t row = 0;
  EXPECT_EQ(Post.SetPostCursorPosition(80, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(Post.GetPostCursorPosition(&column, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Post.SetPostCursorPosition(78, 9), EFI_SUCCESS);
  EXPECT_EQ(Post.PrintPostLineEx(u"ab", kPostLineContinue), EFI_SUCCESS);
  EXPECT_EQ(Post.GetPostCursorPosition(&column, &row), EFI_SUCCESS);
  EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{79}, uint64_t{9}));
  EXPECT_EQ(Post.PrintPostLineEx(u"x", 0), EFI_UNSUPPORTED);
  EXPECT_EQ(Post.ShowPostMenu(nullptr, 0, 0, nullptr, 0, nullptr), EFI_NOT_READY);

  EXPECT_EQ(Post.DisplayTextOnGraphics(u"x", 0, 0, Placement::Center, color, color),
            EFI_UNSUPPORTED);
  gLogoShown = LogoMode::Logo;
  EXPECT_EQ(Post.DisplayTextOnGraphics(nullptr, 0, 0, Placement::Center, color, color),
            EFI_INVALID_PARAMETER);

  gST->ConOut = nullptr;
  EXPECT_EQ(Post.PrintPostLine(u"x"), EFI_NOT_READY);
  EXPECT_EQ(Post.ShowPostMessageBox(u"", u"", MessageBoxType::Ok, nullptr), EFI_NOT_READY);
  gPostOutputEnabled = false;
  EXPECT_EQ(Post.PrintPostLine(u"x"), EFI_UNSUPPORTED);
}

// Some firmware names one handle that carries both halves of the console as the output only.
TEST_F(PostScreenTest, AConsoleOnOneHandleIsNamedAsTheInputToo) {
  Handles.Install(gST->ConIn, gST->ConsoleOutHandle);
  StartPostScreen(LogoMode::None);
  EXPECT_EQ(gST->ConsoleInHandle, gST->ConsoleOutHandle);
  EFI_SYSTEM_TABLE table = *gST;
  table.Hdr.CRC32 = 0;
  EXPECT_EQ(firmware::Crc32(BytesOf(table)), gST->Hdr.CRC32);
}

TEST_F(PostScreenTest, BoardKeyboardSparesTypedAheadKeysAndCanBeLocked) {
  StartPostScreen(LogoMode::None);
  auto& keys = *HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleOutHandle);
  auto* control = LocateProtocol<CONSOLE_CONTROL_PROTOCOL>();
  const auto next = [&] { return ReadKeyCodeAndDrain(keys).value_or(KeyRecord{}).UnicodeChar; };
  for (const char16_t key : {u'a', u'b', u'c', u'd'}) Keyboard.Press(key);
  EXPECT_EQ(next(), u'a');
  EXPECT_EQ(next(), u'b');

  EXPECT_EQ(control->LockStdIn(control, u"word"), EFI_SUCCESS);
  EXPECT_EQ(control->LockStdIn(control, u"other"), EFI_ACCESS_DENIED);
  EXPECT_EQ(next(), CHAR_NULL);
  EXPECT_EQ(control->LockStdIn(control, u"word"), EFI_SUCCESS);
  EXPECT_EQ(next(), u'd');
}

}  // namespace
