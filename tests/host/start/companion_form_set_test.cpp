// A board may publish its forms under its companion form set; every part of setup takes them for
// the board's own all the same.
#include <algorithm>

#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/board.h"
#include "platform/pending_variable.h"
#include "post/password/access.h"
#include "setupapp/forms/board_forms.h"
#include "tests/support/setup_test.h"

namespace {

using firmware::Bytes;
using forms::board::Overclocking;

constexpr size_t kPasswordFieldSize = 40;

class CompanionFormSetTest : public SetupTest {
 protected:
  // The same forms, under the other form set.
  void RepublishTheBoardsForms() {
    for (const EFI_HII_HANDLE handle : Hii.Lists()) {
      Bytes list = Hii.Export(handle);
      if (!RenameFormSet(list)) continue;
      ASSERT_TRUE(Hii.Update(handle, list));
      return;
    }
    FAIL() << "the board published no forms";
  }

  // Only the opcode's: a variable of the forms may have the same GUID.
  static bool RenameFormSet(Bytes& list) {
    const ByteSpan from = BytesOf(kMainFormSetGuid);
    const ByteSpan to = BytesOf(kCompanionFormSetGuid);
    constexpr size_t kGuidAt = sizeof(EFI_IFR_OP_HEADER);
    for (size_t at = 0; at + kGuidAt + from.size() <= list.size(); ++at) {
      const auto guid = list.begin() + static_cast<ptrdiff_t>(at + kGuidAt);
      if (list[at] == EFI_IFR_FORM_SET_OP && std::equal(from.begin(), from.end(), guid)) {
        std::ranges::copy(to, guid);
        return true;
      }
    }
    return false;
  }
};

TEST_F(CompanionFormSetTest, ItsFormsAreTheBoardsWithTheirTabsAndRights) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  RepublishTheBoardsForms();
  EnterAdvancedMode();
  // The advanced mode finds its tabs by their form ids.
  for (const std::u16string_view tab : {u"Main", u"Tuning", u"Boot", u"Exit"}) {
    EXPECT_TRUE(PageShows(tab)) << std::string(tab.begin(), tab.end());
  }
  ASSERT_TRUE(FindFormById(BoardForm::Main));

  GrantAccessInsideSetup(AccessLevel::Restricted);
  RunInsideSetup([] {
    // What the forms leave the user, and what they keep from the user.
    const MutableByteSpan settings = CachedVariable(kEngineSettingsVariable);
    ASSERT_GE(settings.size(), kPasswordFieldSize);
    std::ranges::fill(settings.first(kPasswordFieldSize), uint8_t{0x5A});
    FindPending<Overclocking>()->AutomaticTuning = 1;
  });
  const Bytes tuning = Variables.Data(Overclocking::kName, Overclocking::kGuid);
  Press(SCAN_F10);
  ClickOn(u"Ok");
  ASSERT_EQ(Ended(), Ending::Reset);

  EXPECT_EQ(Variables.Data(Overclocking::kName, Overclocking::kGuid), tuning);
  const SETUP_VARIABLE& engine = *GetSetupVariable(kEngineSettingsVariable);
  const Bytes stored = Variables.Data(engine.Name, engine.Guid);
  ASSERT_GE(stored.size(), kPasswordFieldSize);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + kPasswordFieldSize),
            Bytes(kPasswordFieldSize, 0x5A));
}

}  // namespace
