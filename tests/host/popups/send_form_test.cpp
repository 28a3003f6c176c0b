// A program's own form, shown through Form Browser2 by the graphical setup.
#include "forms/popups_data.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/setup_test.h"

namespace {

namespace form = forms::popups;
using testing::ElementsAre;

// What the program's callback heard back from the popups.
std::vector<std::string> gAnswers;

void AskQuestion(const POST_SERVICES_INTERFACE& post) {
  uint8_t answer = kMessageBoxNoResult;
  post.ShowPostMessageBox(u"Question", u"Does the box work?", MessageBoxType::YesNo, &answer);
  gAnswers.push_back("message " + std::to_string(answer));
}

void OfferMenu(const POST_SERVICES_INTERFACE& post, EFI_HII_HANDLE strings) {
  std::array<POST_MENU_ITEM, 3> items{{{.StringId = form::string::kRed, .HotKey = {}},
                                       {.StringId = form::string::kGreen, .HotKey = {}},
                                       {.StringId = form::string::kBlue, .HotKey = {}}}};
  items[1].State = MenuItemState::Hidden;
  uint16_t selection = UINT16_MAX;
  const EFI_STATUS status =
      post.ShowPostMenu(strings, form::string::kMenuTitle, form::string::kMenuHelp, items.data(),
                        items.size(), &selection);
  gAnswers.push_back("menu " + std::to_string(status) + " " + std::to_string(selection));
}

void ShowProgress(const POST_SERVICES_INTERFACE& post) {
  void* box = nullptr;
  const auto step = [&](ProgressBoxAction action) {
    return post.ShowPostProgressMessageBox(action, u"Working", u"This takes a moment.", nullptr, 42,
                                           &box, nullptr);
  };
  step(ProgressBoxAction::Open);
  const EFI_STATUS status = step(ProgressBoxAction::Update);
  step(ProgressBoxAction::Close);
  gAnswers.push_back("progress " + std::to_string(status));
}

constinit EFI_HII_HANDLE gForms = nullptr;

EFI_STATUS OnQuestion(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION action,
                      EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* /*value*/,
                      EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  const auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  if (action != EFI_BROWSER_ACTION_CHANGED || !post) return EFI_UNSUPPORTED;
  if (id == form::question::kMessage) AskQuestion(*post);
  if (id == form::question::kMenu) OfferMenu(*post, gForms);
  if (id == form::question::kProgress) ShowProgress(*post);
  return EFI_SUCCESS;
}

constexpr auto kNothingStored = [](auto...) { return EFI_NOT_FOUND; };
constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{kNothingStored, kNothingStored, OnQuestion};

class SendFormTest : public SetupTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    const EFI_HANDLE program = Handles.InstallPath(firmware::Path{}.PciRoot().Pci(7, 0));
    Handles.Install(&kConfigAccess, program);
    gForms = Hii.Add(form::kPackageList, program);
    gAnswers.clear();
  }

  // Returns once the form is on the screen.
  void Send() {
    Status = EFI_NOT_STARTED;
    Start([this] {
      const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
      Status = browser->SendForm(browser, &gForms, 1, nullptr, 0, nullptr, nullptr);
    });
    Settle();
  }

  EFI_STATUS Status = EFI_NOT_STARTED;
};

TEST_F(SendFormTest, AProgramsFormGetsThePopupsAndTheHotKeysTwice) {
  for (const bool byPointer : {true, false}) {
    SCOPED_TRACE(byPointer ? "by pointer" : "by keyboard");
    gAnswers.clear();
    // The board's settings ask for the start page, which a program's form does not have.
    Send();
    ASSERT_TRUE(IsAdvancedFrame(gCurrentPage));
    EXPECT_TRUE(PageShows(u"Progress"));
    EXPECT_FALSE(PageShows(u"Tuning"));

    if (byPointer) {
      ClickOn(u"Message");
      ClickOn(u"Yes");
      ClickOn(u"Menu");
      ClickOn(u"Blue");
      ClickOn(u"Progress");
    } else {
      Choose(u"Message");
      Choose(u"No", SCAN_RIGHT);
      Choose(u"Menu");
      Press(SCAN_DOWN);
      Press(kEnterKey);
      Choose(u"Progress");
    }
    // Each update of the progress box draws once, and the program goes on at the next pass.
    for (int pass = 0; pass < 100 && gAnswers.size() < 3; ++pass) Pass();
    const std::string answer = byPointer ? "0" : "1";
    EXPECT_THAT(gAnswers, ElementsAre("message " + answer, "menu 0 2", "progress 0"));
    EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));

    Press(SCAN_F1);
    EXPECT_TRUE(PageShows(u"General Help"));
    Press(SCAN_ESC);
    Press(SCAN_F10);
    EXPECT_TRUE(PageShows(u"Save & reset"));
    Press(SCAN_ESC);

    Press(SCAN_ESC);
    ClickOn(u"Ok");
    ClickOn(u"Continue Booting");
    EXPECT_EQ(Ended(), firmware::Ending::Returned);
    EXPECT_EQ(Status, EFI_SUCCESS);
  }
}

}  // namespace
