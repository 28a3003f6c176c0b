#include "engine/hii/strings.h"
#include "platform/event.h"
#include "platform/protocols/post_screen_override.h"
#include "post/flow/flow_table.h"
#include "resources/strings.h"
#include "tests/host/post/post_screen_test.h"

namespace {

using namespace std::chrono_literals;

class DialogTest : public PostScreenTest {
 protected:
  void SetUp() override {
    StartPostScreen(LogoMode::None);
    for (int line = 0; line < 20; ++line)
      Post.PrintPostLine(std::u16string(70, u'a' + line).c_str());
    Before = Cells();
  }

  void TearDown() override { EXPECT_TRUE(Keyboard.Done()); }

  void ThenExpect(std::u16string text) {
    Keyboard.Then([this, text] { EXPECT_TRUE(Console.Shows(text)) << Console.Text(); });
  }

  uint8_t Ask(MessageBoxType type, const char16_t* message = u"Are you sure about this?") {
    uint8_t answer = 77;
    EXPECT_EQ(Post.ShowPostMessageBox(u"Title", message, type, &answer), EFI_SUCCESS);
    return answer;
  }

  static EFI_STRING_ID Text(std::u16string_view text) {
    return AddStringAllLanguages(gModuleHiiHandle, text);
  }

  std::vector<firmware::TextConsole::Cell> Before;
};

TEST_F(DialogTest, SameBoxTwiceIsSeenTwiceAndLeavesNothingInAnyState) {
  for (const PostState state : {PostState::TextScreen, PostState::HotKeyWait, PostState::InSetup}) {
    gPostState = state;
    for (int time = 0; time < 2; ++time) {
      ThenExpect(u"│ Are you sure about this? │");
      Keyboard.Type(u'\r');
      EXPECT_EQ(Ask(MessageBoxType::YesNo), kMessageBoxAccepted);
      EXPECT_EQ(Cells(), Before);
    }
  }
}

TEST_F(DialogTest, KeysChooseTheButton) {
  const struct {
    MessageBoxType Type;
    std::vector<firmware::Key> Keys;
    uint8_t Answer;
  } cases[] = {
      {MessageBoxType::OkCancel, {SCAN_RIGHT, SCAN_RIGHT, u'\r'}, 1},
      {MessageBoxType::YesNo, {SCAN_RIGHT, SCAN_LEFT, SCAN_LEFT, u'\r'}, 0},
      {MessageBoxType::YesNo, {u'y', SCAN_ESC}, 1},
      {Aligned(MessageBoxType::Ok, TextAlignment::Left), {SCAN_RIGHT, u'\r'}, 0},
      {MessageBoxType::NoButtons, {u'\r', SCAN_ESC}, 1},
  };
  for (const auto& [type, keys, answer] : cases) {
    for (const firmware::Key& key : keys) Keyboard.Type(key);
    EXPECT_EQ(Ask(type), answer);
  }
}

TEST_F(DialogTest, AKeyPressedBeforeTheBoxOpensDoesNotAnswerIt) {
  Keyboard.Press(u'\r');
  Keyboard.Type(SCAN_ESC);
  EXPECT_EQ(Ask(MessageBoxType::YesNo), kMessageBoxDeclined);
}

TEST_F(DialogTest, ButtonsStayVisibleUnderAnyMessage) {
  for (const std::u16string& message : {std::u16string{u"?"}, std::u16string(5000, u'x')}) {
    ThenExpect(u" Ok ");
    ThenExpect(u" Cancel ");
    Keyboard.Type(u'\r');
    Ask(MessageBoxType::OkCancel, message.c_str());
    EXPECT_EQ(Cells(), Before);
  }
}

TEST_F(DialogTest, WorksInsideANotificationAndIsSilentWhileIdle) {
  Keyboard.Then([&] { Console.OutputCalls = 0; }).Pause(3s);
  Keyboard.Then([&] { EXPECT_EQ(Console.OutputCalls, 0); }).Type(SCAN_RIGHT).Type(u'\r');
  const ScopedTpl level{TPL_CALLBACK};
  EXPECT_EQ(Ask(MessageBoxType::YesNo), kMessageBoxDeclined);
}

TEST_F(DialogTest, ExtendedBoxHasButtonListsAndExitKeys) {
  const EFI_STRING_ID buttons[] = {Text(u"Abort"), Text(u"Retry"), Text(u"Ignore"), 0, 0};
  const POST_KEY exits[] = {{.ScanCode = SCAN_F1}, {.ScanCode = SCAN_F2}};
  uint8_t answer = 77;
  POST_KEY key;
  const auto show = [&](MessageBoxType type, uint16_t buttonCount, uint16_t keyCount) {
    return Post.ShowPostMessageBoxEx(u"T", u"M", u"F2 goes on", 4, type, buttons, buttonCount,
                                     exits, keyCount, &answer, &key);
  };
  EXPECT_EQ(show(MessageBoxType::ButtonList, 5, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(show(MessageBoxType::ButtonList, 0, 0), EFI_INVALID_PARAMETER);

  ThenExpect(u" F2 goes on ");
  Keyboard.Type(u'x').Type({SCAN_F2, EFI_LEFT_SHIFT_PRESSED}).Type(SCAN_F2);
  EXPECT_EQ(show(MessageBoxType::NoButtons, 0, 2), EFI_SUCCESS);
  EXPECT_EQ(key.ScanCode, SCAN_F2);
  Keyboard.Type(u'x');
  EXPECT_EQ(show(MessageBoxType::NoButtons, 0, 0), EFI_SUCCESS);
  EXPECT_EQ(answer, 77);

  ThenExpect(u"│ Abort  Retry  Ignore │");
  Keyboard.Type(SCAN_RIGHT).Type(SCAN_RIGHT).Type(SCAN_RIGHT).Type(u'\r');
  EXPECT_EQ(show(MessageBoxType::ButtonList, 3, 0), EFI_SUCCESS);
  EXPECT_EQ(answer, 2);
  EXPECT_FALSE(gEnterSetup) << "the hot-key poll took a key of the dialog";
}

TEST_F(DialogTest, AFooterWiderThanTheMessageWidensTheBoxAndLeavesItsFrameWhole) {
  const POST_KEY exit{.ScanCode = SCAN_F2};
  ThenExpect(u"└── F2 goes on ──┘");
  Keyboard.Type(SCAN_F2);
  EXPECT_EQ(
      Post.ShowPostMessageBoxEx(u"T", u"12345678", u"F2 goes on", 0, MessageBoxType::NoButtons,
                                nullptr, 0, &exit, 1, nullptr, nullptr),
      EFI_SUCCESS);
}

TEST_F(DialogTest, InfoBoxIsClosedOnlyByItsOwnTimer) {
  const size_t events = Events.LiveEvents();
  ASSERT_EQ(Post.ShowPostInfoBox(u"T", u"The first, which is wide", 1, nullptr), EFI_SUCCESS);
  ASSERT_EQ(Post.ShowPostInfoBox(u"T", u"Second", 3, nullptr), EFI_SUCCESS);
  Clock.Advance(2s);
  EXPECT_TRUE(Console.Shows(u"Second"));
  Clock.Advance(2s);
  EXPECT_EQ(Cells(), Before);
  EXPECT_EQ(Events.LiveEvents(), events);
}

TEST_F(DialogTest, AFlowsMessageKeepsItsOwnTimeBesideTheBoardsBoxes) {
  const size_t events = Events.LiveEvents();
  const BOOT_FLOW_ENTRY row{.Message = Str::SaveValuesPrompt, .MessageSeconds = 3};
  EXPECT_EQ(ProcessBootFlowEntry(row), EFI_SUCCESS);
  EXPECT_TRUE(Console.Shows(u"│ Save configuration? │")) << Console.Text();
  ASSERT_EQ(Post.ShowPostInfoBox(u"T", u"Board", 1, nullptr), EFI_SUCCESS);
  Clock.Advance(2s);
  EXPECT_TRUE(Console.Shows(u"Save configuration?")) << "the board's box closed only itself";
  Clock.Advance(2s);
  EXPECT_FALSE(Console.Shows(u"Save configuration?")) << Console.Text();
  EXPECT_EQ(Events.LiveEvents(), events);
}

TEST_F(DialogTest, LinesScrollBehindAnInfoBox) {
  ASSERT_EQ(Post.ShowPostInfoBox(u"T", u"Wait", 1, nullptr), EFI_SUCCESS);
  const auto place = Console.Find(u"Wait");
  for (int line = 0; line < 7; ++line) Post.PrintPostLine(u"more");
  EXPECT_EQ(Console.Find(u"Wait"), place);
  Clock.Advance(2s);
  for (size_t row = 4; row < 18; ++row) {
    EXPECT_EQ(Console.Row(row), std::u16string(70, u'a' + row + 2)) << Console.Text();
  }
}

TEST_F(DialogTest, ProgressBoxFollowsItsCaller) {
  void* box = nullptr;
  POST_KEY key;
  const auto call = [&](ProgressBoxAction action, const char16_t* message, uint64_t percent) {
    return Post.ShowPostProgressMessageBox(action, u"Copy", message, nullptr, percent, &box, &key);
  };
  EXPECT_EQ(call(ProgressBoxAction::Update, nullptr, 0), EFI_UNSUPPORTED);
  ASSERT_EQ(call(ProgressBoxAction::Open, u"Starting", 0), EFI_SUCCESS);
  const EFI_STRING_ID lastId = Text(u"");

  Keyboard.Press(SCAN_ESC);
  EXPECT_EQ(call(ProgressBoxAction::Update, u"Eighteen cell text", 50), EFI_SUCCESS);
  EXPECT_EQ(key.ScanCode, SCAN_ESC);
  EXPECT_TRUE(Console.Shows(u"─50%─") && Console.Shows(u"│██████████          │"))
      << Console.Text();
  EXPECT_EQ(call(ProgressBoxAction::Update, nullptr, 900), EFI_SUCCESS);
  EXPECT_TRUE(Console.Shows(u"─100%─") && Console.Shows(u"│████████████████████│"));

  EXPECT_EQ(call(ProgressBoxAction::Close, nullptr, 0), EFI_SUCCESS);
  EXPECT_EQ(Cells(), Before);
  EXPECT_EQ(Text(u""), lastId + 1) << "an update has added a string";
}

TEST_F(DialogTest, ProgressBoxRefusesHandlesThatItDidNotGive) {
  const auto call = [&](ProgressBoxAction action, void** box) {
    return Post.ShowPostProgressMessageBox(action, u"Copy", u"Going", nullptr, 10, box, nullptr);
  };
  void* first = nullptr;
  ASSERT_EQ(call(ProgressBoxAction::Open, &first), EFI_SUCCESS);
  uint64_t foreign[16] = {};
  void* forged = foreign;
  for (const auto action : {ProgressBoxAction::Update, ProgressBoxAction::Close}) {
    EXPECT_EQ(call(action, &forged), EFI_INVALID_PARAMETER);
    EXPECT_EQ(forged, foreign) << "a refused handle is left as it was";
  }
  EXPECT_EQ(call(static_cast<ProgressBoxAction>(9), &first), EFI_INVALID_PARAMETER);

  // A second box takes the place of the first, whose handle then names nothing.
  void* second = nullptr;
  ASSERT_EQ(call(ProgressBoxAction::Open, &second), EFI_SUCCESS);
  void* stale = first;
  if (stale != second) EXPECT_EQ(call(ProgressBoxAction::Update, &stale), EFI_INVALID_PARAMETER);
  EXPECT_EQ(call(ProgressBoxAction::Update, &second), EFI_SUCCESS);
  EXPECT_EQ(call(ProgressBoxAction::Close, &second), EFI_SUCCESS);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(Cells(), Before);
  EXPECT_EQ(call(ProgressBoxAction::Close, &first), EFI_UNSUPPORTED) << "no box is open";
}

class TextEntryTest : public DialogTest {
 protected:
  EFI_STATUS Enter() {
    const auto noCommas = [](uint16_t field, char16_t character, const char16_t*) -> uint8_t {
      return field == 2 && character != u',';
    };
    return Post.ShowPostTextEntryBox(gModuleHiiHandle, Title, Items.data(), Items.size(), noCommas);
  }

  void SetUp() override {
    DialogTest::SetUp();
    Title = Text(u"Login");
    Items = {{Text(u"Port"), 4, TextFilter::Digits, 0, Port},
             {Text(u"Password"), 8, TextFilter::Any, 1, Password},
             {Text(u"Note"), 6, TextFilter::Validated, 0, Note}};
  }

  EFI_STRING_ID Title = 0;
  std::vector<TEXT_ENTRY_ITEM> Items;
  char16_t Port[5] = u"8";
  char16_t Password[9] = u"";
  char16_t Note[7] = u"old";
};

TEST_F(TextEntryTest, FiltersMasksAndStores) {
  Keyboard.Type(u"a.0-801\rs3 c.\t\b\b\b,k+");
  ThenExpect(u"    Port  [8080]");
  ThenExpect(u"Password  [*****   ]");
  Keyboard.Then([&] { Console.OutputCalls = 0; }).Pause(2s);
  Keyboard.Then([&] { EXPECT_EQ(Console.OutputCalls, 0); }).Type(u'\r');
  ASSERT_EQ(Enter(), EFI_SUCCESS);
  EXPECT_EQ(ViewOf(Port), u"8080");
  EXPECT_EQ(ViewOf(Password), u"s3 c.");
  EXPECT_EQ(ViewOf(Note), u"k+");
  EXPECT_EQ(Console.Transcript.find(u"s3"), std::u16string::npos);
  EXPECT_EQ(Cells(), Before);
}

TEST_F(TextEntryTest, EscapeAndBadItemsLeaveTheBuffersAlone) {
  Keyboard.Type(u"12\rab").Type(SCAN_ESC);
  EXPECT_EQ(Enter(), EFI_ABORTED);
  EXPECT_EQ(ViewOf(Port), u"8");
  EXPECT_EQ(ViewOf(Password), u"");

  Items[0].PromptStringId = Text(std::u16string(70, u'w'));
  EXPECT_EQ(Enter(), EFI_UNSUPPORTED);
  Items[1].MaxLength = 0;
  EXPECT_EQ(Enter(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cells(), Before);
}

TEST_F(TextEntryTest, EveryFailedAllocationEndsInAnAnswerOrAnError) {
  Keyboard.Type(u'\r');
  Ask(MessageBoxType::Ok);
  FailEachAllocation([&] {
    const LeakCheck noLeaks;
    // Typed once the box waits: a key that was there before would not answer it.
    Keyboard.Type(SCAN_ESC);
    uint8_t answer = 0;
    const EFI_STATUS status = Post.ShowPostMessageBox(u"T", u"M", MessageBoxType::YesNo, &answer);
    EXPECT_EQ(answer, EFI_ERROR(status) ? kMessageBoxNoResult : kMessageBoxDeclined);
    Keyboard.Press(SCAN_ESC);
    EXPECT_TRUE(EFI_ERROR(Enter()));
    gST->ConIn->Reset(gST->ConIn, false);
  });
  // What a box that could not open left of the script.
  while (!Keyboard.Done()) Enter();
}

TEST_F(DialogTest, OverrideGetsTheDataAndThenTheCall) {
  static std::vector<int> calls;
  static EFI_STATUS takesCall = EFI_SUCCESS;
  POST_SCREEN_OVERRIDE_INTERFACE other{};
  other.SetData = [](OverrideDatum datum, size_t, void* pointer, void* value) {
    calls.push_back(static_cast<int>(datum));
    if (datum == OverrideDatum::Languages) {
      EXPECT_EQ(*static_cast<uint64_t*>(value), 9);
      EXPECT_EQ(ViewOf((*static_cast<OVERRIDE_LANGUAGE**>(pointer))[1].WideCode), u"fr-FR");
    }
    return takesCall;
  };
  other.SetContext = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { calls.push_back(-1); };
  other.MessageBox = [](const char16_t*, const char16_t*, MessageBoxType, uint8_t* answer) {
    *answer = 42;
    return EFI_SUCCESS;
  };
  Handles.Install(&other);

  EXPECT_EQ(Ask(MessageBoxType::Ok), 42);
  EXPECT_EQ(calls, (std::vector{0, 3, 4, 5, 6, 7, 8, 9, 12, 13, -1}));
  takesCall = EFI_UNSUPPORTED;
  Keyboard.Type(u'\r');
  EXPECT_EQ(Ask(MessageBoxType::Ok), kMessageBoxAccepted);
}

}  // namespace
