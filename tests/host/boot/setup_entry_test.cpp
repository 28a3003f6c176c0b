// What the boot manager offers through the graphical setup: its own pages, and deleting options.
#include "board/board.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "platform/load_option.h"
#include "post/boot/options.h"
#include "post/boot/save.h"
#include "post/flow/flow_table.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

struct FlowPage {
  BootFlow Flow;
  std::u16string_view Text;
};

// Runs once for each flow that leads into setup by itself, with a text that only the right page
// has to show.
class FlowPageTest : public SetupTest, public testing::WithParamInterface<FlowPage> {};

TEST_P(FlowPageTest, SetupOpensAtThePageOfTheFlowWithoutAKey) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  WriteBootFlowVariable(GetParam().Flow);
  Start(board::RunBootPhase);
  Settle();
  EXPECT_TRUE(PageShows(GetParam().Text));
  SaveScreenshot("flow-" + std::to_string(static_cast<int>(GetParam().Flow)));

  // The page of the flow must not shut out the usual ones: the Boot page can still be reached from
  // it.
  ClickOn(u"Boot");
  EXPECT_TRUE(PageShows(u"Boot Option Priorities"));
}

INSTANTIATE_TEST_SUITE_P(Each, FlowPageTest,
                         testing::Values(FlowPage{BootFlow::Error, u"An error was found"},
                                         FlowPage{BootFlow::Recovery, u"recovery mode"},
                                         FlowPage{BootFlow::SetupPage, u"has asked for setup"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores here, so the
                           // number of the flow stands in for its name.
                           return "Flow" + std::to_string(static_cast<int>(info.param.Flow));
                         });

class DeletionTest : public SetupTest {
 protected:
  // The option is active whatever the caller passes; attributes only adds to that bit.
  void Add(const char16_t* name, std::u16string_view description, uint32_t attributes = 0) {
    Variables.Set(name, kGlobalVariableGuid,
                  LoadOptionBytes(description, firmware::Path{}.File(u"\\a.efi"),
                                  LOAD_OPTION_ACTIVE | attributes));
  }

  // The list starts on an entry that deletes nothing.
  void DeleteEntry(std::u16string_view list, int entry) {
    // Entries therefore count from 1, as one step down reaches the first option. The last Enter
    // closes the message, so that the page can be used again.
    Choose(list);
    Press(SCAN_DOWN, entry);
    Press(kEnterKey);
    EXPECT_TRUE(PageShows(u"Deleted Successfully"));
    Press(kEnterKey);
  }

  Numbers Order(const char16_t* name) {
    return ToNumbers(Variables.Data(name, kGlobalVariableGuid));
  }
};

TEST_F(DeletionTest, TheOptionThatIsChosenByItsNameGoesWithTheSave) {
  // The hidden option is not offered for deletion, so Alpha is entry 1 and Beta entry 2, although
  // Beta comes third in the boot order. Taking the place in the list for a place in the order
  // would delete Alpha.
  Add(u"Boot0004", u"Concealed", LOAD_OPTION_HIDDEN);
  Add(u"Boot0007", u"Alpha");
  Add(u"Boot0002", u"Beta");
  Add(u"Driver0003", u"Gamma");
  Add(u"Driver0005", u"Delta");
  EnterAdvancedMode();
  ClickOn(u"Boot");
  DeleteEntry(u"Delete Boot Option", 2);
  SaveScreenshot("delete-boot-option");
  // The page drops the name at once, before anything is saved.
  EXPECT_FALSE(PageShows(u"Beta"));
  Choose(u"Driver Option Priorities", SCAN_UP);
  DeleteEntry(u"Delete Driver Option", 1);

  RunInsideSetup([] { EXPECT_EQ(SaveChanges(), EFI_SUCCESS); });
  // The hidden option keeps its place in the order, although the list left it out.
  EXPECT_THAT(Order(kBootOrderName), ElementsAre(4, 7));
  EXPECT_THAT(Order(u"DriverOrder"), ElementsAre(5));
  EXPECT_FALSE(Variables.Find(u"Boot0002", kGlobalVariableGuid));
  EXPECT_FALSE(Variables.Find(u"Driver0003", kGlobalVariableGuid));
}

}  // namespace
