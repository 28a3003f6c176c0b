// Handles, variables and the two screens of the in-process UEFI.
#include <gtest/gtest-spi.h>

#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using FirmwareServicesTest = FirmwareTest;

constexpr EFI_GUID kTestGuid{0x7E57, 1, 2, {3}};

TEST_F(FirmwareServicesTest, AListenerIsToldOfEachNewInstanceAndFindsItOnce) {
  int first = 0;
  int second = 0;
  bool told = false;
  void* registration = nullptr;
  Event listener = Event::OnProtocol(kTestGuid, SetFlagOnEvent, &told, &registration);
  const auto next = [&] {
    void* found = nullptr;
    gBS->LocateProtocol(&kTestGuid, registration, &found);
    return found;
  };

  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &kTestGuid, &first, nullptr),
            EFI_SUCCESS);
  EXPECT_TRUE(std::exchange(told, false));
  EXPECT_EQ(InstallProtocol(handle, &second, kTestGuid), EFI_INVALID_PARAMETER);
  EXPECT_EQ(next(), &first);
  EXPECT_EQ(next(), nullptr);

  ASSERT_EQ(gBS->ReinstallProtocolInterface(handle, &kTestGuid, &first, &second), EFI_SUCCESS);
  EXPECT_TRUE(std::exchange(told, false));
  EXPECT_EQ(next(), &second);

  listener.Close();
  ASSERT_EQ(UninstallProtocol(handle, &second, kTestGuid), EFI_SUCCESS);
  EXPECT_EQ(InstallProtocol(handle, &first, kTestGuid), EFI_INVALID_PARAMETER)
      << "the handle is gone";
  EXPECT_EQ(InstallProtocol(&first, kTestGuid), EFI_SUCCESS);
  EXPECT_FALSE(told);
}

TEST_F(FirmwareServicesTest, LocatesTheDeviceWithTheLongestPath) {
  const firmware::Disk& drive = AddDisk(firmware::Path::SataDrive());
  const firmware::Disk& partition = AddDisk(drive.Location.Partition(1));
  const firmware::Path file = partition.Location.File(u"a");
  const EFI_DEVICE_PATH_PROTOCOL* rest = file.Get();
  EFI_HANDLE found = nullptr;
  ASSERT_EQ(gBS->LocateDevicePath(&EFI_BLOCK_IO_PROTOCOL::kGuid, &rest, &found), EFI_SUCCESS);
  EXPECT_EQ(found, partition.Handle());
  EXPECT_EQ(firmware::Path{rest}.Text(), u"a");
}

TEST_F(FirmwareServicesTest, AVariableKeepsItsValueThroughEveryRefusedWrite) {
  ASSERT_EQ(WriteVariable(u"V", kTestGuid, kStoredRuntime, Bytes{1}), EFI_SUCCESS);
  ASSERT_EQ(WriteVariable(u"V", kTestGuid, kStoredRuntime | EFI_VARIABLE_APPEND_WRITE, Bytes{2}),
            EFI_SUCCESS);

  EXPECT_EQ(WriteVariable(u"V", kTestGuid, kStoredBootOnly, Bytes{3}), EFI_INVALID_PARAMETER);
  Variables.WriteFailures.FailNth(1);
  EXPECT_EQ(DeleteVariable(u"V", kTestGuid), EFI_DEVICE_ERROR);
  Variables.Capacity = 2;
  EXPECT_EQ(WriteVariable(u"V", kTestGuid, kStoredRuntime, Bytes(3)), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(Variables.Data(u"V", kTestGuid), (Bytes{1, 2}));
  EXPECT_EQ(Variables.Writes.size(), 2U);
}

TEST_F(FirmwareServicesTest, TheConsoleWrapsAndScrollsAtItsLastCell) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = gST->ConOut;
  out->OutputString(out, u"lost\r\nkept");
  out->SetCursorPosition(out, 78, 24);
  out->SetAttribute(out, EFI_YELLOW);
  out->OutputString(out, u"abc");
  EXPECT_EQ(Console.Row(0), u"kept");
  EXPECT_EQ(Console.At(79, 23), (firmware::TextConsole::Cell{u'b', EFI_YELLOW}));
  EXPECT_EQ(Console.Row(24), u"c");
}

TEST_F(FirmwareServicesTest, BltHonoursDeltaOverlapAndTheScreensEdge) {
  Display.SetModes({{2, 3}});
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = Display.Protocol();
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL rows[2][3] = {{{1}, {2}, {3}}, {{4}, {5}, {6, 0, 0, 0xFF}}};
  ASSERT_EQ(gop->Blt(gop, rows[0], EfiBltBufferToVideo, 1, 0, 0, 0, 2, 2, sizeof(rows[0])),
            EFI_SUCCESS);
  ASSERT_EQ(gop->Blt(gop, nullptr, EfiBltVideoToVideo, 0, 0, 0, 1, 2, 2, 0), EFI_SUCCESS);
  EXPECT_EQ(gop->Blt(gop, rows[0], EfiBltVideoFill, 0, 0, 1, 0, 2, 1, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Display.Pixels(), (std::vector<uint32_t>{2, 3, 2, 3, 5, 6}));
}

TEST_F(FirmwareServicesTest, TheFixtureNoticesALeakAndAFailureInACopyOfTheProcess) {
  EXPECT_NONFATAL_FAILURE(
      {
        const LeakCheck leaks;
        std::ignore = AllocateBootPool(1);
      },
      "leaked");
  EXPECT_NONFATAL_FAILURE(InOwnProcess([]() -> bool { std::abort(); }), "copy of the process");

  size_t attempts = 0;
  FailEachAllocationInOwnProcess([&] {
    EXPECT_EQ(++attempts, 1U);
    const PoolPtr<void> first{AllocateBootPool(1)};
    const PoolPtr<void> second{AllocateBootPool(1)};
    EXPECT_EQ(first && second, !Pool.Failures.Fired());
  });
}

// The pool's bookkeeping lies in front of each block, where a misuse shows at once.
TEST_F(FirmwareServicesTest, APoolBlockFreedTwiceOrTheWrongWayOrWrittenInFrontEndsTheProcess) {
  struct Misuse {
    const char* Name;
    void (*Run)();
    const char* Report;
  };
  const Misuse misuses[] = {
      {"twice",
       [] {
         void* block = AllocateBootPool(8);
         gBS->FreePool(block);
         gBS->FreePool(block);
       },
       "double-free"},
      {"pool as pages", [] { gBS->FreePages(reinterpret_cast<uintptr_t>(AllocateBootPool(8)), 1); },
       "not malloc|not allocated that way"},
      {"pages as pool",
       [] {
         EFI_PHYSICAL_ADDRESS memory = 0;
         gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, 1, &memory);
         gBS->FreePool(reinterpret_cast<void*>(memory));
       },
       "not malloc|not allocated that way"},
      {"in front", [] { static_cast<volatile uint8_t*>(AllocateBootPool(8))[-1] = 0; },
       "use-after-poison"},
  };
  for (const Misuse& misuse : misuses) {
    SCOPED_TRACE(misuse.Name);
    EXPECT_DEATH(misuse.Run(), misuse.Report);
  }
}

}  // namespace
