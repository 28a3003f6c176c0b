// A program's own form, shown through Form Browser2 by the graphical setup.
#include "engine/hii/variable_config_access.h"
#include "engine/questions/storage.h"
#include "engine/variables/cache.h"
#include "forms/popups_data.h"
#include "forms/sampler.h"
#include "forms/sampler_data.h"
#include "forms/text_mode.h"
#include "forms/text_mode_data.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/ifr_builder.h"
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
    gForms = AddDriversForms(form::kPackageList, &kConfigAccess, 7);
    gAnswers.clear();
  }

  // In place of the program's: a driver's, whose stores are plain variables.
  void PublishDriversForms(ByteSpan packageList) {
    gForms = AddDriversForms(packageList, &VARIABLE_CONFIG_ACCESS, 8);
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

TEST_F(SendFormTest, EachKindOfQuestionOfADriversFormShowsWhatItsStoreHolds) {
  using forms::sampler::Sampler;
  PublishDriversForms(forms::sampler::kPackageList);
  Send();
  ASSERT_TRUE(IsAdvancedFrame(gCurrentPage));
  Press(SCAN_END);
  SaveScreenshot("sampler");
  // A date and a time kept in a variable, not the clock.
  EXPECT_TRUE(PageShows(u"02/29/2024"));
  EXPECT_TRUE(PageShows(u"06:30:00"));
  // An ordered list shows a row for each place, beside its caption, in the order of its store.
  const std::vector<std::u16string> texts = PageTexts();
  const auto order = std::ranges::find(texts, u"Order");
  ASSERT_NE(order, texts.end());
  EXPECT_THAT(std::vector(order + 1, texts.end()),
              testing::IsSupersetOf({u"Third", u"First", u"Second", u"Day"}));
  EXPECT_LT(std::ranges::find(texts, u"Second"), std::ranges::find(texts, u"Day"));

  const auto secret = [] {
    const ControlStorage storage = GetControlStorage(Control(u"Secret")).value();
    const ByteSpan field = CachedVariable(storage.Variable)
                               .subspan(offsetof(Sampler, Secret), sizeof(Sampler::Secret));
    return std::u16string(reinterpret_cast<const char16_t*>(field.data()), field.size() / 2);
  };
  // The question holds eight characters: a ninth cannot be typed.
  Choose(u"Secret", SCAN_UP);
  Type(u"abcdefghi\rabcdefghi\r\r");
  EXPECT_EQ(secret(), u"abcdefgh");
  // All of the current password is compared, up to its last character.
  Choose(u"Secret", SCAN_UP);
  Type(u"abcdefgX\rnew\rnew\r\r");
  EXPECT_TRUE(PageShows(u"Invalid Current Password"));
  Press(kEnterKey);
  Type(u"abcdefgh\r\r\r\r");
  EXPECT_TRUE(PageShows(u"Clear Old Password"));
  ClickOn(u"Ok");
  EXPECT_EQ(secret(), std::u16string(8, u'\0'));
}

// The item chosen for a place changes places with the one that was there; each place can be
// reached, and the new order is what the store is given.
TEST_F(SendFormTest, AnOrderedListIsReorderedOnePlaceAtATime) {
  using forms::sampler::Sampler;
  PublishDriversForms(forms::sampler::kPackageList);
  Send();
  const auto stored = [] {
    const ControlStorage storage = GetControlStorage(Control(u"Order")).value();
    const Sampler sampler = ReadAt<Sampler>(CachedVariable(storage.Variable), 0).value();
    return std::vector<uint16_t>(std::begin(sampler.Order), std::end(sampler.Order));
  };
  ASSERT_THAT(stored(), ElementsAre(3, 1, 2));

  FocusOn(u"Order");
  Press(kEnterKey);
  Press(SCAN_UP);
  Press(kEnterKey);
  EXPECT_THAT(stored(), ElementsAre(2, 1, 3));
  EXPECT_THAT(FocusedTexts(), testing::Contains(u"Second"));

  // The last place, two rows further down.
  Press(SCAN_DOWN);
  Press(SCAN_DOWN);
  EXPECT_THAT(FocusedTexts(), testing::Contains(u"Third"));
  Press(kEnterKey);
  Press(SCAN_HOME);
  Press(kEnterKey);
  EXPECT_THAT(stored(), ElementsAre(2, 3, 1));
  EXPECT_THAT(FocusedTexts(), testing::Contains(u"First"));
}

// Its driver never hears of a value that the form itself calls inconsistent.
TEST_F(SendFormTest, AValueThatTheFormCallsInconsistentGivesWayToTheOldOne) {
  PublishDriversForms(forms::sampler::kPackageList);
  Send();
  FocusOn(u"Label");
  Type(u"\b\b\b\bab\r");
  EXPECT_THAT(PageTexts(), ElementsAre(u"Inconsistency error", u"Too short.", u"Ok"));
  Press(kEnterKey);
  EXPECT_EQ(GetControlText(Control(u"Label")), u"none");
  EXPECT_THAT(FocusedTexts(), testing::Contains(u"none"));
  Type(u"\b\b\b\babc\r");
  EXPECT_EQ(GetControlText(Control(u"Label")), u"abc");
}

// A refresh of every second is shorter than the engine's unit of a page tick, which must not
// mean never.
TEST_F(SendFormTest, AQuestionThatAsksToBeRefreshedShowsWhatItsStoreComesToHold) {
  using forms::text_mode::Values;
  PublishDriversForms(forms::text_mode::kPackageList);
  Send();
  FocusOn(u"Live");
  const ByteSpan cached = CachedVariable(GetControlStorage(Control(u"Live"))->Variable);
  Values stored = ReadAt<Values>(cached, 0).value();
  stored.Live = 42;
  Variables.Set(Values::kName, Values::kGuid, BytesOf(stored));
  Wait(std::chrono::seconds{2});
  EXPECT_THAT(FocusedTexts(), testing::Contains(u"42"));
}

// Without a form to open nothing could ever end the run.
TEST_F(SendFormTest, AFormSetWithoutFormsEndsTheRunAtOnce) {
  gForms = Hii.Add(IfrBuilder{}.OpenFormSet().End().PackageList());
  Send();
  EXPECT_EQ(Ended(), firmware::Ending::Returned);
  EXPECT_EQ(Status, EFI_SUCCESS);
}

}  // namespace

// Only a date or time that shows the real-time clock opens the page that sets the clock, by the
// keyboard and by a click on its caption or its value; one kept in a driver's variable is shown.
TEST_F(SendFormTest, OnlyTheClockOpensThePageThatSetsTheClock) {
  PublishDriversForms(forms::sampler::kPackageList);
  Send();
  Press(SCAN_END);
  constexpr std::u16string_view kClockPage = u"System Date & Time setting";
  for (const std::u16string_view kept : {u"Day", u"02/29/2024", u"Hour", u"06:30:00"}) {
    ClickOn(kept);
    EXPECT_FALSE(PageShows(kClockPage)) << testing::PrintToString(std::u16string{kept});
  }
  FocusOn(u"Clock", SCAN_UP);
  const std::u16string clock = FocusedTexts().back();
  for (const std::u16string_view click :
       {std::u16string_view{}, std::u16string_view{u"Clock"}, std::u16string_view{clock}}) {
    FocusOn(u"Clock", SCAN_UP);
    click.empty() ? Press(kEnterKey) : ClickOn(click);
    EXPECT_TRUE(PageShows(kClockPage)) << testing::PrintToString(std::u16string{click});
    ClickOn(u"Cancel");
  }
  FocusOn(u"More");
  for (int move = 0; move < 4; ++move) {
    const std::vector<std::u16string> focused = FocusedTexts();
    EXPECT_EQ(std::ranges::count(focused, u"Day") + std::ranges::count(focused, u"Hour"), 0)
        << "the focus came to a date or time that is only shown";
    Press(SCAN_UP);
  }
}
