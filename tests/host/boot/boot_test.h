// The reference board with a disk on which a test puts its boot loaders.
#pragma once

#include <gmock/gmock.h>

#include "board/console/console_control.h"
#include "engine/state.h"
#include "engine/variables/cache.h"
#include "platform/load_option.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/protocols/pointer.h"
#include "platform/variable.h"
#include "post/boot/options.h"
#include "post/flow/post_flow.h"
#include "tests/support/boot_options.h"
#include "tests/support/driver_test.h"

using firmware::Bytes;
using firmware::Path;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::chrono_literals;

class BootTest : public BoardTest {
 protected:
  static constexpr EFI_GUID kPartition{0x11111111, 0x2222, 0x3333, {4, 4, 5, 5, 5, 5, 5, 5}};
  // As a loader's result: it takes the machine over.
  static constexpr std::optional<EFI_STATUS> kStaysUp = std::nullopt;
  // What Booted gets when setup is entered, which ends the run.
  static constexpr uint16_t kSetup = 0x5E7;

  Bytes NewLoader(uint16_t id, std::optional<EFI_STATUS> result) {
    const auto entry = [=, this](EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*table*/) {
      Booted.push_back(id);
      OnStart();
      if (!result) Power.Stop();
      return *result;
    };
    return Images.NewExecutable({entry, false, {}});
  }

  // A loader on the disk, and the option "Option N" that names it by a short-form path.
  Bytes AddOption(uint16_t number, std::optional<EFI_STATUS> result = EFI_LOAD_ERROR,
                  uint32_t attributes = LOAD_OPTION_ACTIVE) {
    const std::u16string file = OptionName{u"\\os", number}.c_str();
    Esp.Files.Put(file, NewLoader(number, result));
    const std::u16string description = u"Option " + std::u16string(1, u'0' + number % 10);
    return SetOption(
        number,
        LoadOptionBytes(description, Path{}.Partition(1, kPartition).File(file), attributes));
  }

  Bytes SetOption(uint16_t number, const Bytes& option) {
    SetGlobal(OptionName{u"Boot", number}.c_str(), option);
    return option;
  }

  void SetGlobal(std::u16string_view name, ByteSpan data) {
    Variables.Set(name, kGlobalVariableGuid, data);
  }
  Bytes Global(std::u16string_view name) const { return Variables.Data(name, kGlobalVariableGuid); }
  void SetBootOrder(const Numbers& order) { SetGlobal(kBootOrderName, AsBytes(order)); }
  Numbers BootOrder() const { return ToNumbers(Global(kBootOrderName)); }
  static Numbers CachedOrder() { return ToNumbers(CachedVariable(kBootOrderVariable)); }

  // Brings the POST screen up, with its password prompts. Without a pointer the graphical setup
  // ends at once, so that only the request for it shows.
  void Start(uint16_t timeout = 0) {
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    Handles.RemoveProtocol(POINTER_PROTOCOL::kGuid);
    WriteVariableByIndex(kTimeoutVariable, BytesOf(timeout));
    ASSERT_EQ(board::InstallConsoleControl(), EFI_SUCCESS);
  }

  // What a boot does to the options, and what entering setup then does to the cache.
  static void Reload() {
    ASSERT_EQ(LoadBootAndDriverOptions(), EFI_SUCCESS);
    ASSERT_EQ(LoadVariableCache(), EFI_SUCCESS);
  }

  static void Choose(uint32_t variable, size_t offset, uint16_t value) {
    ASSERT_EQ(SetCachedValue(variable, offset, BytesOf(value)), EFI_SUCCESS);
  }

  // Runs the flow until a loader stays up, setup is entered or the flow returns.
  Ending Boot() {
    const AnnouncementWatch setup{kAfterSetupGuid, [this] {
                                    Booted.push_back(kSetup);
                                    Power.Stop();
                                  }};
    return Run([this] { FlowResult = RunPostFlow(); });
  }

  size_t Reports(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value) const {
    return std::ranges::count_if(StatusCodes.Reports, [&](const auto& report) {
      return report.Type == type && report.Value == value;
    });
  }

  // Scripts the user: sees `text` on the console, then presses `key`.
  void Answer(std::u16string text, firmware::Key key = u'\r') {
    Keyboard.Then([=, this] { EXPECT_TRUE(Console.Shows(text)) << Console.Text(); }).Type(key);
  }

  firmware::Disk& Esp = AddDisk(Path::SataDrive(5).Partition(1, kPartition));
  Numbers Booted;
  std::function<void()> OnStart = [] {};
  EFI_STATUS FlowResult = EFI_SUCCESS;
};

inline constexpr EFI_STATUS_CODE_TYPE kMajorError = EFI_ERROR_CODE | EFI_ERROR_MAJOR;
