// Whole starts of the board with one allocation, or one write of a save, going wrong.
#include <sys/mman.h>

#include <cstdio>
#include <map>

#include "board/board.h"
#include "board/boot_options.h"
#include "board/forms/default_settings.h"
#include "driver/entry.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/languages.h"
#include "engine/tables/records.h"
#include "engine/upcalls.h"
#include "forms/board.h"
#include "platform/event.h"
#include "post/boot/deletion.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/save.h"
#include "post/screen/post_screen.h"
#include "setupapp/run.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/legacy_bios.h"
#include "tests/support/password_fields.h"

namespace {

using firmware::Variable;
using Settings = forms::board::Setup;
using forms::board::BootTimeout;
using forms::board::KORVEPSetup;

// What the flash chip holds, by name.
using Flash = std::map<std::u16string, Variable>;

constexpr std::u16string_view kPassword = u"SESAME";
// The last variable that a save writes. It is no setting.
const std::string kSaveCounter = "SetUpdateCountVar";
constexpr uint16_t kFailingLoader = 0;
constexpr uint16_t kWorkingLoader = 1;
constexpr uint16_t kDisabledLoader = 2;
constexpr uint16_t kLegacyDisks = 3;

// A machine that has been in use: it has a password, a hot key, a stick, and legacy disks of which
// one is disabled.
class FaultTest : public BootTest {
 protected:
  void SetUp() override {
    Clock.Patience = 2s;
    Display.SetModes({{640, 480}, {1024, 768}});
    AddOption(kFailingLoader);
    const Bytes working = AddOption(kWorkingLoader, kStaysUp);
    AddOption(kDisabledLoader, kStaysUp, 0);
    SetGlobal(u"Key0000", KeyOptionBytes(kWorkingLoader, working, {0, u'b'}));
    AddDisk().Files.Put(u"\\EFI\\BOOT\\BOOTX64.EFI", NewLoader(9, EFI_LOAD_ERROR));
    AddLegacyDisks();
    SetBootOrder({kLegacyDisks, kFailingLoader, kWorkingLoader, kDisabledLoader});

    KORVEPSetup locked{.UserPassword = {}, .AdministratorPassword = {}, .QuietBoot = 1};
    CopyBytes(MutableBytesOf(locked), DigestPasswordField(kPassword));
    Store(locked);
    Store(BootTimeout{0});

    // The first start adds the board's settings and the stick's option.
    Restore(AfterOneStart([&] {
      ASSERT_EQ(PowerOn(), EFI_SUCCESS);
      EXPECT_EQ(RunWithPassword(board::RunBootPhase), Ending::Stopped);
    }));
  }

  void AddLegacyDisks() {
    for (const char* name : {"Disk A", "Disk B"}) Bios_.AddDevice(BBS_TYPE_HARDDRIVE, name);
    SetOption(kLegacyDisks,
              LoadOptionBytes(u"Hard Drive", LegacyBiosSimulation::GroupPath(BBS_TYPE_HARDDRIVE)));
    Variables.Set(kLegacyDevOrderName, kLegacyDevOrderGuid,
                  LegacyBiosSimulation::Group(BBS_TYPE_HARDDRIVE, {0, 1 | kLegacyEntryDisabled}));
    Variables.Set(kDisabledDevsName, kBootManagerGuid, GetBbsInfo()->PathOf(1).Bytes(),
                  kStoredBootOnly);
  }

  template <typename Value>
  void Store(const Value& value) {
    Variables.Set(Value::kName, Value::kGuid, BytesOf(value), Value::kAttributes);
  }

  Flash Stored() const {
    Flash flash;
    for (const Variable& variable : Variables.All()) {
      if (variable.Attributes & EFI_VARIABLE_NON_VOLATILE) flash[variable.Name] = variable;
    }
    return flash;
  }

  void Restore(const Flash& flash) {
    for (const auto& [name, variable] : Stored()) Variables.Erase(name, variable.Guid);
    for (const auto& [name, variable] : flash) {
      Variables.Set(name, variable.Guid, variable.Data, variable.Attributes);
    }
  }

  // The names of the variables in which two chips differ.
  static std::vector<std::string> Differences(Flash a, const Flash& b) {
    std::vector<std::string> names;
    for (const auto& [name, variable] : b) {
      if (a[name] != variable) names.push_back(firmware::ToUtf8(name));
      a.erase(name);
    }
    for (const auto& [name, variable] : a) names.push_back(firmware::ToUtf8(name));
    return names;
  }

  // Runs `life` in a copy of the machine, and returns what it leaves on the chip.
  Flash AfterOneStart(const std::function<void()>& life) {
    struct Header {
      EFI_GUID Guid;
      uint32_t Attributes;
      size_t NameLength;
      size_t Size;
    };
    const std::unique_ptr<FILE, int (*)(FILE*)> file{std::tmpfile(), std::fclose};
    InOwnProcess([&] {
      life();
      for (const auto& [name, variable] : Stored()) {
        const Header header{variable.Guid, variable.Attributes, name.size(), variable.Data.size()};
        for (const ByteSpan part : {BytesOf(header), AsBytes(name), AsBytes(variable.Data)}) {
          std::fwrite(part.data(), 1, part.size(), file.get());
        }
      }
      return true;
    });

    std::rewind(file.get());
    const auto read = [&](MutableByteSpan part) {
      return std::fread(part.data(), 1, part.size(), file.get()) == part.size();
    };
    Flash flash;
    for (Header header{}; read(MutableBytesOf(header));) {
      Variable variable{std::u16string(header.NameLength, u' '), header.Guid, header.Attributes,
                        Bytes(header.Size)};
      EXPECT_TRUE(read(AsMutableBytes(variable.Name)) && read(variable.Data));
      flash[variable.Name] = variable;
    }
    return flash;
  }

  // Types the password and runs `phase`. Setup, having no pointer, ends it at once.
  Ending RunWithPassword(const std::function<void()>& phase) {
    Handles.RemoveProtocol(POINTER_PROTOCOL::kGuid);
    Keyboard.Type(kPassword).Type(u'\r');
    return Run(phase);
  }

  // Installs the board's services, and returns the driver's image without having started it.
  EFI_HANDLE PowerOnWithoutDriver() {
    EFI_HANDLE driver = nullptr;
    firmware::Program program = DriverProgram();
    program.HiiResource.clear();  // The strings are slow to register, and a boot needs none.
    program.Entry = [&driver](EFI_HANDLE image, EFI_SYSTEM_TABLE* /*table*/) {
      driver = image;
      return EFI_SUCCESS;
    };
    Images.Register(board::kFoyerFileGuid, program);
    EXPECT_EQ(board::PowerOn(BoardVolume()), EFI_NOT_STARTED);
    return driver;
  }

  // What a reset would undo of a boot. A new process for each attempt would take minutes.
  void ForgetBoot() {
    gPostFlowDepth = 0;
    gPostState = PostState::Loaded;
    gAccessLevel = AccessLevel::NotGranted;
    gEnterSetup = gSetupRunning = false;
    gLanguageList.Clear();
    FreeGlyphWidthCache();
    SetTpl(TPL_APPLICATION);
    Booted.clear();
  }

  // Whatever else goes wrong, the chip keeps its settings and nothing boots past the password.
  void ExpectNoHarm(const Flash& before) {
    EXPECT_THAT(Differences(before, Stored()), IsEmpty());
    const bool started = std::ranges::any_of(Booted, [](uint16_t id) { return id != kSetup; });
    EXPECT_TRUE(!started || gAccessLevel == AccessLevel::Full);
    if (!Pool.Failures.Fired()) EXPECT_THAT(Booted, ElementsAre(kFailingLoader, kWorkingLoader));
  }

  // Disables the one working loader, enables another, deletes a third and edits three more
  // variables.
  void Edit() {
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    Reload();
    OpenSetup();
    const auto offsetOf = [](uint16_t number) {
      const Numbers order = CachedOrder();
      return (std::ranges::find(order, number) - order.begin()) * sizeof(uint16_t);
    };
    Choose(kBootOrderVariable, offsetOf(gDisabledOptionMarker), kDisabledLoader);
    Choose(kBootOrderVariable, offsetOf(kWorkingLoader), gDisabledOptionMarker);
    Answer(u"Deleted");
    ASSERT_EQ(DeleteBootOption(kFailingLoader), EFI_SUCCESS);
    SelectLegacyGroup(0);
    Choose(kLegacyDevOrderVariable, sizeof(LEGACY_GROUP_HEADER) + sizeof(uint16_t), 1);
    Choose(kTimeoutVariable, 0, 1);
    CachedVariable(kEngineSettingsVariable)[offsetof(KORVEPSetup, QuietBoot)] = 0;
    CachedVariable(Settings::kVariableIndex)[offsetof(Settings, NumLock)] ^= 1;
  }

  // Saves with `plan` for the writes. A save that shows no failure must have left all of `saved`.
  Flash SaveFailing(const std::function<void()>& plan, const Flash& saved) {
    return AfterOneStart([&] {
      Edit();
      plan();
      Answer(u"could not be saved");
      const bool succeeded = SaveChangesWithConfirm(nullptr);
      EXPECT_EQ(Keyboard.Done(), !succeeded);
      if (succeeded) {
        EXPECT_THAT(Differences(saved, Stored()), testing::IsSubsetOf({kSaveCounter}));
      }
    });
  }

  void ForEachWriteOfASave(void (firmware::FailurePlan::*fail)(size_t)) {
    const Flash before = Stored();
    const Flash saved = AfterOneStart([&] {
      Edit();
      EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
    });
    ASSERT_GE(Differences(before, saved).size(), 9U);

    std::vector<Flash> seen;
    for (size_t nth = 1; !HasFailure(); ++nth) {
      SCOPED_TRACE("at write " + std::to_string(nth));
      Restore(before);
      const Flash left = SaveFailing([&] { (Variables.WriteFailures.*fail)(nth); }, saved);
      if (std::ranges::count(seen, left) == 0) ExpectNextStartWorks(left);
      seen.push_back(left);
      if (Differences(saved, left) == std::vector{kSaveCounter}) break;
    }
  }

  // Enters setup, leaves it, and boots.
  void ExpectNextStartWorks(const Flash& flash) {
    Restore(flash);
    AfterOneStart([&] {
      ASSERT_EQ(PowerOn(), EFI_SUCCESS);
      StopsAfterSetup_ = false;
      const AnnouncementWatch askForSetup{kBeforeHotKeyWaitGuid, [] { gEnterSetup = true; }};
      Keyboard.Type(kPassword).Type(u'\r');
      Keyboard.Await([] { return GetShownFormPage() != kNoPage; }).Then(QuitSetup);
      EXPECT_EQ(Run(board::RunBootPhase), Ending::Stopped);
      EXPECT_TRUE(Keyboard.Done());
      EXPECT_THAT(Booted, testing::Contains(testing::AnyOf(kWorkingLoader, kDisabledLoader)));
    });
  }

 private:
  LegacyBiosSimulation Bios_{*this};
  bool StopsAfterSetup_ = true;
  AnnouncementWatch SetupEnded_{kAfterSetupGuid, [this] {
                                  Booted.push_back(kSetup);
                                  if (StopsAfterSetup_) Power.Stop();
                                }};
};

// A start that fails leaves nothing behind, so the same copy goes on with the next allocation.
TEST_F(FaultTest, AnyAllocationOfTheStartUpMayFail) {
  const Flash before = Stored();
  EFI_HANDLE driver = PowerOnWithoutDriver();
  void* shared =
      mmap(nullptr, sizeof(size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  size_t& nth = *static_cast<size_t*>(shared);

  const auto startDespiteAFailure = [&] {
    do {
      Pool.Failures.FailNth(++nth);
    } while (EFI_ERROR(FoyerEntry(driver, &SystemTable)) && Pool.Failures.Fired());
    Pool.Failures.Clear();
    RunWithPassword(board::RunBootPhase);
    ExpectNoHarm(before);
    EXPECT_THAT(Booted, testing::Contains(kWorkingLoader));
    return Pool.Failures.Fired();
  };
  while (InOwnProcess(startDespiteAFailure)) continue;
  EXPECT_FALSE(HasFailure()) << "with allocation " << nth << " failing";
  RecordProperty("allocations", std::to_string(nth));
}

TEST_F(FaultTest, AnyAllocationOfPostAndBootMayFail) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  ASSERT_EQ(RunWithPassword(board::RunBootPhase), Ending::Stopped);
  // The first boot leaves the board's list of the devices it made options for.
  const Flash before = Stored();
  size_t attempts = 0;
  FailEachAllocation([&] {
    ForgetBoot();
    RunWithPassword([] {
      board::RemoveHostFirmwareMenu();
      board::CreateDefaultSettings();
      board::UpdateBootOptions();
      InitializePostScreen();
      RunPostFlow();
    });
    ExpectNoHarm(before);
    ++attempts;
  });
  RecordProperty("allocations", std::to_string(attempts));
}

TEST_F(FaultTest, AnyWriteOfASaveMayBeRefused) {
  ForEachWriteOfASave(&firmware::FailurePlan::FailNth);
}

TEST_F(FaultTest, ThePowerMayGoAtAnyWriteOfASave) {
  ForEachWriteOfASave(&firmware::FailurePlan::FailFrom);
}

}  // namespace
