// The list of changes before a save, and its record.
#include "setupapp/pages/change_log.h"

#include "engine/boot_options.h"
#include "engine/hii/protocols.h"
#include "engine/hii/variable_config_access.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "forms/board.h"
#include "forms/drops.h"
#include "forms/drops_data.h"
#include "forms/holder.h"
#include "forms/holder_data.h"
#include "forms/keeper.h"
#include "forms/keeper_data.h"
#include "forms/text_mode.h"
#include "forms/text_mode_data.h"
#include "platform/load_option.h"
#include "platform/variable.h"
#include "post/boot/deletion.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using BoardSetup = forms::board::Setup;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using namespace std::literals;

constexpr char16_t kLogName[] = u"BiosEventLog";
constexpr char16_t kNoChanges[] = u"You have not made any changes to the BIOS settings.";

// As a driver answers for a buffer store that it keeps in memory.
template <typename Record>
EFI_STATUS ExtractFrom(const Record& record, const char16_t* request, const char16_t** progress,
                       char16_t** results) {
  return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request, BytesOf(record).data(),
                                          sizeof(record), results, progress);
}

template <typename Record>
EFI_STATUS RouteInto(Record& record, const char16_t* configuration, const char16_t** progress) {
  size_t size = sizeof(record);
  return gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration,
                                          MutableBytesOf(record).data(), &size, progress);
}

// Keeps its settings to itself, and takes from setup all of them but the speed. A request it turns
// into a variable of its own.
class Keeper : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  using Kept = forms::keeper::Kept;
  static constexpr char16_t kRequestName[] = u"KeeperRequest";

  Keeper() : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Refuse} {
    firmware::Machine::Current().AddDriversForms(forms::keeper::kPackageList, this, 9);
  }

  Kept Stored{.Speed = 1};

 private:
  static Keeper& Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self) {
    return const_cast<Keeper&>(static_cast<const Keeper&>(*self));
  }

  static EFI_STATUS Extract(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                            const char16_t** progress, char16_t** results) {
    return ExtractFrom(Of(self).Stored, request, progress, results);
  }

  static EFI_STATUS Route(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* configuration,
                          const char16_t** progress) {
    Kept& stored = Of(self).Stored;
    const uint16_t speed = stored.Speed;
    const EFI_STATUS status = RouteInto(stored, configuration, progress);
    stored.Speed = speed;
    if (const uint16_t request = stored.Request; request != 0) {
      WriteVariable(kRequestName, forms::keeper::kKeeperGuid, kStoredBootOnly, BytesOf(request));
      stored.Request = 0;
    }
    return status;
  }

  static EFI_STATUS Refuse(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION,
                           EFI_QUESTION_ID, uint8_t, EFI_IFR_TYPE_VALUE*,
                           EFI_BROWSER_ACTION_REQUEST*) {
    return EFI_UNSUPPORTED;
  }
};

// Takes each value as it is told of it and holds it in memory, whatever the save routes to it, as
// a driver does that reports a setting until the reset and keeps nothing of it. The tag it writes
// to a variable of its own at once.
class Holder : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  using Held = forms::holder::Held;
  static constexpr char16_t kTagName[] = u"HolderTag";

  Holder() : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Take} {
    firmware::Machine::Current().AddDriversForms(forms::holder::kPackageList, this, 10);
  }

  Held Memory{};

 private:
  static Holder& Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self) {
    return const_cast<Holder&>(static_cast<const Holder&>(*self));
  }

  static EFI_STATUS Extract(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                            const char16_t** progress, char16_t** results) {
    return ExtractFrom(Of(self).Memory, request, progress, results);
  }

  static EFI_STATUS Route(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* configuration,
                          const char16_t** progress) {
    return RouteInto(Of(self).Memory, configuration, progress);
  }

  static EFI_STATUS Take(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                         EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* value,
                         EFI_BROWSER_ACTION_REQUEST* /*request*/) {
    namespace question = forms::holder::question;
    if (action == EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
    Held& memory = Of(self).Memory;
    if (id == question::kHeldMode) memory.Mode = value->u8;
    if (id == question::kHeldOperation) memory.Operation = value->u8;
    if (id == question::kHeldTag) {
      memory.Tag = value->u8;
      WriteVariable(kTagName, forms::holder::kHolderGuid, kStoredBootOnly, BytesOf(value->u8));
    }
    return EFI_SUCCESS;
  }
};

class ChangeLogTest : public SetupTest {
 protected:
  static void Set(std::u16string_view prompt, uint64_t value) {
    ASSERT_EQ(SetControlNumber(Control(prompt), value), EFI_SUCCESS);
  }

  // What stands between the popup's two headings and its buttons.
  static std::vector<std::u16string> Rows() {
    std::vector<std::u16string> texts = PageTexts();
    std::erase_if(texts, [](const auto& text) { return text == u"Ok" || text == u"Cancel"; });
    return {texts.begin() + 2, texts.end()};
  }

  std::vector<std::u16string> ListAndCancel() {
    Press(SCAN_F10);
    std::vector<std::u16string> rows = Rows();
    Press(SCAN_ESC);
    return rows;
  }

  void SaveOnExitPage() {
    ClickOn(u"Exit");
    ClickOn(u"Save Changes");
    ClickOn(u"Ok");
  }

  std::u16string StoredLog() const {
    const firmware::Bytes bytes = Variables.Data(kLogName, kSetupToolsGuid);
    std::u16string text(bytes.size() / sizeof(char16_t), 0);
    CopyBytes(AsMutableBytes(text), bytes);
    return text;
  }

  std::vector<std::u16string> LoggedLines() const {
    std::vector<std::u16string> lines;
    const std::u16string log = StoredLog();
    std::u16string_view rest = log;
    while (!rest.empty()) lines.emplace_back(TakeUpTo(rest, u'\0'));
    return lines;
  }
};

TEST_F(ChangeLogTest, EachKindOfVisibleChangeGetsItsLine) {
  EnterAdvancedMode();
  Set(u"Core Performance Boost", 0);
  Set(u"Core Voltage Offset", 1);
  Set(u"Offset (mV)", -25);
  Set(u"I/O Address", 0x2E8);
  SetControlText(Control(u"Asset Tag"), u"sixteen-letters!");
  Set(u"Base Clock (MHz)", 110);  // hidden while the tuner is on Auto
  Press(SCAN_F10);
  SaveScreenshot("save");
  EXPECT_THAT(Rows(), UnorderedElementsAre(u"Core Performance Boost [Enabled]->[Disabled]",
                                           u"Core Voltage Offset [Disabled]->[Enabled]",
                                           u"Offset (mV) [0]->[-25]", u"I/O Address [3f8]->[2e8]",
                                           u"Asset Tag []->[sixteen-letters!]"));
}

// A list that was called off records nothing; the save records its own lines, once, at its time.
TEST_F(ChangeLogTest, OnlyTheSaveIsLoggedOnceWithItsOwnTime) {
  EnterAdvancedMode();
  EXPECT_THAT(ListAndCancel(), ElementsAre(kNoChanges));
  Set(u"Fast Boot", 1);
  EXPECT_THAT(ListAndCancel(), ElementsAre(u"Fast Boot [Disabled]->[Enabled]"));
  Set(u"Fast Boot", 0);
  Set(u"Start-up Delay (s)", 7);
  EXPECT_THAT(ListAndCancel(), ElementsAre(u"Start-up Delay (s) [3]->[7]"));
  Calendar.Set({2025, 6, 7, 8, 9, 10});
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_THAT(LoggedLines(), ElementsAre(u"[2025/06/07 08:09:10]", u"Start-up Delay (s) [3]->[7]"));
}

// Each save is logged at its time, and the list then names only what is still to be saved.
TEST_F(ChangeLogTest, ASaveThatStaysInSetupIsLoggedAndTheListCountsOnFromIt) {
  EnterAdvancedMode();
  SetControlText(Control(u"Asset Tag"), u"SC-1");
  Calendar.Set({2025, 6, 7, 8, 9, 10});
  SaveOnExitPage();
  EXPECT_FALSE(Ended());
  EXPECT_THAT(LoggedLines(), ElementsAre(u"[2025/06/07 08:09:10]", u"Asset Tag []->[SC-1]"));
  EXPECT_THAT(ListAndCancel(), ElementsAre(kNoChanges));
  Press(SCAN_F2);
  ClickOn(u"Ok");
  EXPECT_THAT(ListAndCancel(), ElementsAre(kNoChanges));

  Set(u"Fast Boot", 1);
  Calendar.Set({2025, 6, 7, 8, 19, 10});
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_THAT(LoggedLines(),
              ElementsAre(u"[2025/06/07 08:19:10]", u"Fast Boot [Disabled]->[Enabled]"));
}

// A store refused its variable, whose change is still to be saved; a driver dropped a value, which
// setup then shows as the driver holds it.
TEST_F(ChangeLogTest, WhatASaveDidNotStoreIsStillListedAfterIt) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  Keeper keeper;
  EnterAdvancedMode();
  Variables.Lock(BoardSetup::kName, BoardSetup::kGuid);
  Set(u"Fast Boot", 1);
  Set(u"Link Speed", 900);
  Set(u"Timeout", 5);
  SaveOnExitPage();
  EXPECT_TRUE(PageShows(u"could not be saved"));
  Press(kEnterKey);
  EXPECT_THAT(LoggedLines(), ElementsAre(testing::_, u"Timeout [0]->[5]"));
  EXPECT_THAT(ListAndCancel(), ElementsAre(u"Fast Boot [Disabled]->[Enabled]"));
  ClickOn(u"Exit");
  ClickOn(u"Discard Changes & Reset");
  ClickOn(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
}

// Nothing was stored, so the last save's record stands.
TEST_F(ChangeLogTest, ACancelledListThenASaveOfNothingKeepsTheEarlierLog) {
  const std::u16string earlier = u"[stamp]\0Line [a]->[b]\0"s;
  Variables.Set(kLogName, kSetupToolsGuid, AsBytes(earlier));
  EnterAdvancedMode();
  SetControlText(Control(u"Asset Tag"), u"typed");
  EXPECT_THAT(ListAndCancel(), ElementsAre(u"Asset Tag []->[typed]"));
  Press(SCAN_F2);
  ClickOn(u"Ok");
  Press(SCAN_F10);
  EXPECT_THAT(Rows(), ElementsAre(kNoChanges));
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(StoredLog(), earlier);
}

// The page numbers its rows past a hidden option, and so does the list.
TEST_F(ChangeLogTest, EachPlaceOfTheBootOrderWhoseOptionChangedGetsItsLine) {
  for (const auto& [number, name, attributes] :
       {std::tuple{1, u"Alpha", LOAD_OPTION_ACTIVE},
        {2, u"Hidden", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN},
        {3, u"Gamma", LOAD_OPTION_ACTIVE}}) {
    Variables.Set(OptionName{u"Boot", static_cast<uint16_t>(number)}.c_str(), kGlobalVariableGuid,
                  LoadOptionBytes(name, firmware::Path{}.File(u"\\x.efi"), attributes));
  }
  Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(Numbers{1, 2, 3}));
  EnterAdvancedMode();
  const auto choose = [](size_t place, uint16_t number) {
    ASSERT_EQ(SetCachedValue(kBootOrderVariable, place * sizeof(uint16_t), BytesOf(number)),
              EFI_SUCCESS);
  };
  choose(0, 3);
  EXPECT_THAT(ListAndCancel(),
              ElementsAre(u"Boot Option #1 [Alpha]->[Gamma]", u"Boot Option #2 [Gamma]->[Alpha]"));
  choose(2, gDisabledOptionMarker);
  Press(SCAN_F10);
  SaveScreenshot("boot_order_changes");
  EXPECT_THAT(Rows(), ElementsAre(u"Boot Option #1 [Alpha]->[Gamma]",
                                  u"Boot Option #2 [Gamma]->[Disabled]"));
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_THAT(LoggedLines(), testing::Contains(u"Boot Option #2 [Gamma]->[Disabled]"));
  EXPECT_THAT(ToNumbers(Variables.Data(kBootOrderName, kGlobalVariableGuid)), ElementsAre(3, 2, 1));
}

// The driver options' order is written as the boot order is, and a deletion is written too.
TEST_F(ChangeLogTest, EveryOptionFamilysOrderAndEachDeletionGetTheirLines) {
  const auto add = [this](const char16_t* family, uint16_t number, std::u16string_view name) {
    Variables.Set(OptionName{family, number}.c_str(), kGlobalVariableGuid,
                  LoadOptionBytes(name, firmware::Path{}.File(u"\\x.efi")));
  };
  add(u"Boot", 1, u"Alpha");
  add(u"Boot", 2, u"Beta");
  add(u"Boot", 3, u"Gamma");
  add(u"Driver", 1, u"Network Driver");
  add(u"Driver", 2, u"Disk Driver");
  Variables.Set(kBootOrderName, kGlobalVariableGuid, AsBytes(Numbers{1, 2, 3}));
  Variables.Set(u"DriverOrder", kGlobalVariableGuid, AsBytes(Numbers{1, 2}));
  EnterAdvancedMode();

  ASSERT_EQ(SetCachedValue(kDriverOrderVariable, 0, BytesOf(uint16_t{2})), EFI_SUCCESS);
  RunInsideSetup([] { ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS); });
  ASSERT_TRUE(PageShows(u"Boot Option Deleted Successfully"));
  Press(kEnterKey);
  Press(SCAN_F10);
  SaveScreenshot("order_changes");
  // Each place is named as the page shows it, before and after: Gamma moved up into the deleted
  // option's place.
  EXPECT_THAT(Rows(), ElementsAre(u"Boot Option #2 [Beta]->[Gamma]",
                                  u"Driver Option #1 [Network Driver]->[Disk Driver]",
                                  u"Driver Option #2 [Disk Driver]->[Network Driver]",
                                  u"Delete Boot Option [Choose One]->[Beta]"));
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_THAT(ToNumbers(Variables.Data(u"DriverOrder", kGlobalVariableGuid)), ElementsAre(2, 1));
  EXPECT_THAT(ToNumbers(Variables.Data(kBootOrderName, kGlobalVariableGuid)), ElementsAre(1, 3));
  EXPECT_THAT(LoggedLines(), testing::Contains(u"Delete Boot Option [Choose One]->[Beta]"));
}

// The save writes them as it writes the board's.
TEST_F(ChangeLogTest, TheQuestionsOfAnotherDriversFormSetAreListedToo) {
  using forms::text_mode::Values;
  Values stored{};
  stored.Wide = 0x20001;
  Variables.Set(Values::kName, Values::kGuid, BytesOf(stored));
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  AddDriversForms(forms::text_mode::kPackageList, &VARIABLE_CONFIG_ACCESS, 8);
  EnterAdvancedMode();

  Set(u"Small", 60);
  Set(u"Wide", 0x30001);
  Press(SCAN_F10);
  EXPECT_THAT(Rows(), ElementsAre(u"Small [0]->[60]", u"Wide [More]->[Much]"));
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_THAT(LoggedLines(), testing::Contains(u"Wide [More]->[Much]"));
  EXPECT_EQ(uint32_t{Variables.Value<Values>(Values::kName, Values::kGuid)->Wide}, 0x30001U);
}

// The list names what the save is to write, and the log what the driver then holds.
TEST_F(ChangeLogTest, ADriversOwnValuesAndValuesThatItDropsAreNoStoredChanges) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  Keeper keeper;
  EnterAdvancedMode();
  const auto kept = FindSetupVariable(
      [](const SETUP_VARIABLE& variable) { return variable.NameView() == u"Kept"; });
  ASSERT_TRUE(kept);

  // As a driver does when a page of its opens: its own values, which setup then reads.
  keeper.Stored.Port = 3260;
  RefreshCachedVariable(*kept);
  Set(u"Size (Hex)", 0x20);  // no store keeps it
  Set(u"Link Speed", 900);   // the driver drops it
  Set(u"Timeout", 5);
  EXPECT_THAT(ListAndCancel(), ElementsAre(u"Link Speed [Slow]->[Turbo]", u"Timeout [0]->[5]"));

  // F2 reads the driver's values again.
  Press(SCAN_F2);
  ClickOn(u"Ok");
  EXPECT_THAT(ListAndCancel(), ElementsAre(kNoChanges));

  Set(u"Link Speed", 900);
  Set(u"Timeout", 5);
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(keeper.Stored.Timeout, 5);
  EXPECT_EQ(keeper.Stored.Speed, 1);
  const auto stamp = testing::Truly([](const std::u16string& line) { return line[0] == u'['; });
  EXPECT_THAT(LoggedLines(), ElementsAre(stamp, u"Timeout [0]->[5]"));
}

// The driver keeps none of the request in its store, but the save made it act on it.
TEST_F(ChangeLogTest, AValueThatTheDriverActedOnIsLoggedThoughItsStoreReadsAsBefore) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  Keeper keeper;
  EnterAdvancedMode();
  Set(u"Request", 7);
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Variables.Value<uint16_t>(Keeper::kRequestName, forms::keeper::kKeeperGuid), 7);
  EXPECT_EQ(keeper.Stored.Request, 0);
  EXPECT_THAT(LoggedLines(), ElementsAre(testing::_, u"Request [0]->[7]"));
}

// All three read back from the driver as they were set. Only what it put into a variable or acts on
// at the reset outlasts the save.
TEST_F(ChangeLogTest, AValueThatTheDriverTookIsLoggedOnlyWhereItOutlastsTheReset) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  Holder holder;
  EnterAdvancedMode();
  const auto tell = [&](std::u16string_view prompt, uint64_t value) {
    const SETUP_CONTROL& question = Control(prompt);
    RunInsideSetup([&] {
      SaveOldValueForCallback(&question);
      ASSERT_EQ(SetControlNumber(question, value), EFI_SUCCESS);
      ASSERT_EQ(InvokeQuestionCallback(question, CallbackRequest::Change), EFI_SUCCESS);
      SaveOldValueForCallback(nullptr);
    });
  };
  tell(u"Holder Mode", 1);
  tell(u"Holder Operation", 5);
  tell(u"Holder Tag", 9);
  // The save is to write them all, as far as setup can tell.
  EXPECT_THAT(ListAndCancel(), UnorderedElementsAre(u"Holder Mode [Standard]->[Custom]",
                                                    u"Holder Operation [No Action]->[Clear]",
                                                    u"Holder Tag [0]->[9]"));
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(holder.Memory.Mode, 1);
  EXPECT_EQ(Variables.Value<uint8_t>(Holder::kTagName, forms::holder::kHolderGuid), 9);
  EXPECT_THAT(LoggedLines(),
              UnorderedElementsAre(testing::_, u"Holder Operation [No Action]->[Clear]",
                                   u"Holder Tag [0]->[9]"));
}

// The save writes what differs from what the store holds, so the list names it.
TEST_F(ChangeLogTest, AStoreThatCameAfterSetupBeganCountsFromWhatItHeld) {
  EnterAdvancedMode();
  Keeper keeper;
  keeper.Stored.Port = 3260;
  Press(SCAN_RIGHT);  // a pass of the loop takes in the new form set
  Set(u"Timeout", 5);
  EXPECT_THAT(ListAndCancel(), ElementsAre(u"Timeout [0]->[5]"));
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(keeper.Stored.Timeout, 5);
  EXPECT_THAT(LoggedLines(), ElementsAre(testing::_, u"Timeout [0]->[5]"));
}

// Only the value of a form that the driver keeps on a save takes its default.
TEST_F(ChangeLogTest, DefaultsThatAnotherDriverWouldDropAreNeitherLoadedNorListed) {
  using forms::drops::Held;
  Variables.Set(Held::kName, Held::kGuid, BytesOf(Held{}));
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  AddDriversForms(forms::drops::kPackageList, &VARIABLE_CONFIG_ACCESS, 8);
  EnterAdvancedMode();
  Press(SCAN_F5);
  ClickOn(u"Ok");
  Press(SCAN_F10);
  EXPECT_THAT(Rows(), ElementsAre(u"Plain [0]->[7]"));
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  const Held held = *Variables.Value<Held>(Held::kName, Held::kGuid);
  EXPECT_EQ(held.Plain, 7);
  EXPECT_EQ(held.Committed, 0);
  EXPECT_EQ(held.Orphan, 0);
}

TEST_F(ChangeLogTest, SaveWithoutChangesKeepsTheEarlierLogWhateverItsShape) {
  const std::u16string earlier = u"[stamp]\0Line [a]->[b]\0Unterminated"s;
  Variables.Set(kLogName, kSetupToolsGuid, AsBytes(earlier).first(earlier.size() * 2 - 1));
  EnterAdvancedMode();
  ClickOn(u"Last Modified");
  SaveScreenshot("last_modified");
  EXPECT_THAT(Rows(), ElementsAre(u"[stamp]", u"Line [a]->[b]", u"Unterminate"));
  Press(kEnterKey);

  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(StoredLog(), earlier.substr(0, earlier.size() - 1));
}

TEST_F(ChangeLogTest, UnwritableLogDoesNotStopTheSave) {
  EnterAdvancedMode();
  Variables.Lock(kLogName, kSetupToolsGuid);
  Set(u"Fast Boot", 1);
  Press(SCAN_F10);
  Press(kEnterKey);
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Variables.Value<BoardSetup>(BoardSetup::kName, BoardSetup::kGuid)->FastBoot, 1);
}

// The store refuses the variable whole; the user is told of the setting in it that changed.
TEST_F(ChangeLogTest, ARefusedWriteIsNamedByTheSettingsThatItHeld) {
  EnterAdvancedMode();
  Variables.Lock(BoardSetup::kName, BoardSetup::kGuid);
  Set(u"Fast Boot", 1);
  Press(SCAN_F10);
  Press(kEnterKey);
  SaveScreenshot("refused_setting");
  EXPECT_THAT(PageTexts(), testing::Contains(u"These settings could not be saved (Write "
                                             u"Protected):\nFast Boot"));
  EXPECT_FALSE(Ended());
}

TEST_F(ChangeLogTest, RefusedSaveWritesNoLogAndStaysInSetup) {
  EnterAdvancedMode();
  Set(u"Sustained Power (W)", 250);
  Press(SCAN_F10);
  Press(kEnterKey);
  Press(kEnterKey);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
  EXPECT_EQ(StoredLog(), u"");
}

}  // namespace
