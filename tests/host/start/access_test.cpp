// What the user password leaves the user: every path to a stored setting holds to the rights that
// the board's forms give, and the administrator keeps every path.
#include "post/password/access.h"

#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/board.h"
#include "platform/load_option.h"
#include "platform/pending_variable.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/pages/start_page.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using forms::board::Overclocking;
using Settings = forms::board::Setup;
using firmware::Bytes;

constexpr size_t kPasswordFieldSize = 40;

class AccessTest : public SetupTest, public testing::WithParamInterface<AccessLevel> {
 protected:
  // As when setup opens for a program's SendForm after the user password was typed at start-up.
  void GrantAccess(AccessLevel level) {
    RunInsideSetup([level] {
      SetSystemAccess(level);
      const auto access = FindSetupVariable(
          [](const SETUP_VARIABLE& variable) { return variable.NameView() == u"SystemAccess"; });
      ASSERT_TRUE(access);
      RefreshCachedVariable(*access);
      RefreshMainPages();
    });
  }

  Bytes Stored(const char16_t* name, const EFI_GUID& guid) const {
    return Variables.Data(name, guid);
  }

  // The arrows are to both sides of the mode's name.
  void ClickNextMode(std::u16string_view name) {
    const gfx::IntRect label = TextView(name).GetBounds();
    Click(label.Right + 24, label.Top + 8);
  }

  // The fan page and a profile write the cache directly, as other drivers may.
  static void ChangeWhatNoQuestionOffersTheUser() {
    FindPending<Overclocking>()->AutomaticTuning = 1;
  }

  // Two options that the start page's boot list shows.
  void AddBootOptions() {
    constexpr EFI_GUID kPartition{1, 2, 3, {4}};
    auto& disk = AddDisk(firmware::Path::SataDrive().Partition(1, kPartition));
    for (const uint16_t number : {1, 2}) {
      const std::u16string name = u"System " + std::u16string(1, u'A' + number - 1);
      disk.Files.Put(u"\\" + name, Images.NewExecutable({}));
      Variables.Set(
          OptionName{u"Boot", number}.c_str(), kGlobalVariableGuid,
          LoadOptionBytes(name, firmware::Path{}.Partition(1, kPartition).File(u"\\" + name)));
    }
    Variables.Set(kBootOrderName, kGlobalVariableGuid, kOrder);
  }

  void DragOnto(std::u16string_view row, std::u16string_view place) {
    const int32_t distance = TextView(row).GetRelativeY(TextView(place));
    MoveTo(TextView(row));
    Drag(0, distance);
  }

  const Bytes kOrder{1, 0, 2, 0};

  // The user's own password is the user's to change.
  static void ChangeTheUserPassword() {
    const MutableByteSpan settings = CachedVariable(kEngineSettingsVariable);
    ASSERT_GE(settings.size(), kPasswordFieldSize);
    std::ranges::fill(settings.first(kPasswordFieldSize), uint8_t{0x5A});
  }
};

INSTANTIATE_TEST_SUITE_P(Levels, AccessTest,
                         testing::Values(AccessLevel::Restricted, AccessLevel::Full));

TEST_P(AccessTest, EveryPathHoldsToTheRightsOfTheForms) {
  const bool user = GetParam() == AccessLevel::Restricted;
  AddBootOptions();
  EnterSetup();
  ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  GrantAccess(GetParam());
  const Bytes setup = Stored(Settings::kName, Settings::kGuid);
  const Bytes tuning = Stored(Overclocking::kName, Overclocking::kGuid);

  for (const bool byKey : {true, false}) {
    byKey ? Press(SCAN_F5) : ClickOn(u"Default(F5)");
    EXPECT_EQ(PageShows(u"Load Optimized Defaults?"), !user);
    if (!user) ClickOn(u"Cancel");
  }
  RunInsideSetup([] { RunExitAction(ExitAction::OpenFlashUtility); });
  EXPECT_EQ(gCurrentPage.get() == gVyPage.get(), user) << "the flash utility";
  if (!user) {
    Press(SCAN_ESC);  // the choice of source
    ClickOn(u"Exit");
    ClickOn(u"Yes");
    ASSERT_EQ(gCurrentPage.get(), gVyPage.get());
  }

  ClickNextMode(u"Normal");
  DragOnto(u"System B", u"System A");
  RunInsideSetup([] {
    ChangeWhatNoQuestionOffersTheUser();
    ChangeTheUserPassword();
  });
  Press(SCAN_F10);
  SaveScreenshot(user ? "access_user_changes" : "access_administrator_changes");
  EXPECT_EQ(PageShows(u"Automatic Overclocking [Disabled]->[Enabled]"), !user);
  ClickOn(u"Ok");
  ASSERT_EQ(Ended(), Ending::Reset);

  EXPECT_EQ(Stored(Settings::kName, Settings::kGuid) == setup, user);
  EXPECT_EQ(Stored(Overclocking::kName, Overclocking::kGuid) == tuning, user);
  EXPECT_EQ(Stored(kBootOrderName, kGlobalVariableGuid) == kOrder, user);
  const SETUP_VARIABLE& engine = *GetSetupVariable(kEngineSettingsVariable);
  const Bytes settings = Stored(engine.Name, engine.Guid);
  EXPECT_EQ(Bytes(settings.begin(), settings.begin() + kPasswordFieldSize),
            Bytes(kPasswordFieldSize, 0x5A));
}

}  // namespace
