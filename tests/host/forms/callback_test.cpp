/*
 * Exercises the callback of a form's driver: how a question's value goes out to it, what its
 * answers change, and what is left in the cache afterwards. A test puts a lambda into
 * Driver->OnCall, starts calls through an edit, a direct callback request, a defaults load or an
 * event group, and then compares the cached value, the driver's Stored buffer and the recorded
 * Actions. The driver records an action before it runs OnCall, so calls that it refuses are
 * counted too. A lambda may refer to locals of its test, so it must not be called once they are
 * gone.
 */
#include "board/digital_signature.h"
#include "engine/form_browser.h"
#include "engine/hii/strings.h"
#include "engine/questions/callback_context.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "platform/event.h"
#include "tests/host/forms/forms_test.h"
#include "tests/support/password_fields.h"

namespace {

using namespace forms::gadget::question;
using Call = FormDriver::Call;
using CallbackTest = GadgetTest;

constexpr auto kChanging = EFI_BROWSER_ACTION_CHANGING;
constexpr auto kChanged = EFI_BROWSER_ACTION_CHANGED;

TEST_F(CallbackTest, TheDriverSeesBothValuesAndMayCorrectTheNewOne) {
  // One edit makes two calls. During the first the cache still holds the old 1 while the call
  // carries 900. The lambda writes 300, so during the second the cache and the call both show 300.
  Driver->OnCall = [this](const Call& call) {
    EXPECT_TRUE(gInCallback);
    EXPECT_EQ(call.Type, EFI_IFR_TYPE_NUM_SIZE_16);
    EXPECT_EQ(Value(kGadgetSpeed), call.Action == kChanging ? 1 : 300);
    // The braces make a copy: EXPECT_EQ takes its arguments by reference, which cannot bind to a
    // field of a packed UEFI type.
    EXPECT_EQ(uint16_t{call.Value->u16}, call.Action == kChanging ? 900 : 300);
    call.Value->u16 = 300;
    return EFI_SUCCESS;
  };
  EXPECT_EQ(Edit(kGadgetSpeed, 900), EFI_SUCCESS);
  EXPECT_THAT(Driver->Actions, ElementsAre(kChanging, kChanged));
  EXPECT_FALSE(gInCallback);
}

// A driver sets its values through the browser when it is offered its default, and when it hears
// that defaults have been loaded.
TEST_F(CallbackTest, ADriverThatCallsBackDuringADefaultsLoadIsAnswered) {
  // Static, so that the lambdas below can use it without capturing it. The false asks the browser
  // to store the blocks, not to retrieve them.
  static const auto setThroughBrowser = [](size_t offset, uint8_t value) {
    std::array<char, 64> text{};
    // Offset 4 and value 9 would give "OFFSET=4&WIDTH=1&VALUE=09", which is then widened character
    // by character to UTF-16. A width of 1 reaches only the low byte of the 16-bit Speed, so the 3
    // reads back as 3 only while its high byte is 0.
    std::snprintf(text.data(), text.size(), "OFFSET=%zx&WIDTH=1&VALUE=%02x", offset, value);
    std::u16string blocks{text.data(), text.data() + std::strlen(text.data())};
    size_t size = 0;
    return gFormBrowser.BrowserCallback(&gFormBrowser, &size, blocks.data(), false, &Gadget::kGuid,
                                        Gadget::kName);
  };
  constexpr uint8_t kDriversSpeed = 3;
  constexpr uint8_t kDriversDeep = 9;
  Driver->OnCall = [](const Call& call) {
    if (call.Action != EFI_BROWSER_ACTION_DEFAULT_STANDARD || call.Question != kGadgetSpeed) {
      return EFI_UNSUPPORTED;
    }
    return setThroughBrowser(offsetof(Gadget, Speed), kDriversSpeed);
  };
  // Static for the same reason: the handler captures nothing. The initial status differs from
  // success, so an event that never fires fails the test.
  static EFI_STATUS heard = EFI_NOT_STARTED;
  const Event listener = Event::OnProtocol(kDefaultsLoadedGuid, [](EFI_EVENT, void*) {
    heard = setThroughBrowser(offsetof(Gadget, Deep), kDriversDeep);
  });
  // The same request must be refused before the load begins, which shows that the later successes
  // depend on a load being under way.
  ASSERT_EQ(setThroughBrowser(offsetof(Gadget, Deep), 1), EFI_UNSUPPORTED) << "outside a load";

  LoadDefaultValues(gStdDefaultCache);
  EXPECT_EQ(Value(kGadgetSpeed), kDriversSpeed);
  EXPECT_EQ(heard, EFI_SUCCESS);
  EXPECT_EQ(Value(kGadgetDeep), kDriversDeep);
}

TEST_F(CallbackTest, TheAnswerToChangingDecidesWhatIsKept) {
  // Calls is the number of recorded actions, Cached the value the engine holds afterwards, and
  // Stored the one in the driver's own buffer.
  struct Case {
    EFI_STATUS Answer;
    EFI_BROWSER_ACTION_REQUEST Request;
    EFI_STATUS Result;
    size_t Calls;
    uint16_t Cached;
    uint16_t Stored;
  };
  // A denial brings back the old 1 and ends the exchange after one call. "Unsupported" counts as
  // consent, so 900 stays and the second call follows. Another error is reported after one call,
  // yet 900 stays in the cache. On success a discard reloads 1 from the driver, and an apply
  // writes 900 to it.
  constexpr Case kCases[] = {
      {EFI_ACCESS_DENIED, EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, EFI_ACCESS_DENIED, 1, 1, 1},
      {EFI_UNSUPPORTED, EFI_BROWSER_ACTION_REQUEST_NONE, EFI_SUCCESS, 2, 900, 1},
      {EFI_NOT_FOUND, EFI_BROWSER_ACTION_REQUEST_NONE, EFI_NOT_FOUND, 1, 900, 1},
      {EFI_SUCCESS, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, EFI_SUCCESS, 2, 1, 1},
      {EFI_SUCCESS, EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, EFI_SUCCESS, 2, 900, 900},
  };
  for (const Case& expected : kCases) {
    SCOPED_TRACE(&expected - kCases);
    // Only the cache and the list of actions start afresh. Stored is not reset, which works
    // because the last case is the only one that writes to it; a case added after it would start
    // with 900 stored.
    Set(kGadgetSpeed, 1);
    Driver->Actions.clear();
    Driver->OnCall = [&](const Call& call) {
      if (call.Action == kChanging) *call.Request = expected.Request;
      return expected.Answer;
    };
    EXPECT_EQ(Edit(kGadgetSpeed, 900), expected.Result);
    EXPECT_EQ(Driver->Actions.size(), expected.Calls);
    EXPECT_EQ(Value(kGadgetSpeed), expected.Cached);
    EXPECT_EQ(uint16_t{Driver->Stored.Speed}, expected.Stored);
  }
}

// A driver may check the value only once it has it, and refuse it then.
TEST_F(CallbackTest, AValueRefusedWhenChangedGivesWayToTheOldOne) {
  // Each pair is the answer to the second call and what the edit then returns. As with the first
  // call, "unsupported" is no refusal.
  constexpr std::pair<EFI_STATUS, EFI_STATUS> kAnswers[] = {
      {EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER},
      {EFI_UNSUPPORTED, EFI_SUCCESS},
      {EFI_SUCCESS, EFI_SUCCESS},
  };
  for (const auto& [answer, result] : kAnswers) {
    SCOPED_TRACE(answer);
    Set(kGadgetSpeed, 1);
    Driver->OnCall = [answer](const Call& call) {
      return call.Action == kChanged ? answer : EFI_SUCCESS;
    };
    EXPECT_EQ(Edit(kGadgetSpeed, 900), result);
    EXPECT_EQ(Value(kGadgetSpeed), EFI_ERROR(result) ? 1 : 900);
  }
}

// Here the form's reload empties the cache, so that the old value needs a new block to go back
// into.
TEST_F(CallbackTest, AnEditReportsARefusalOnlyWhenTheOldValueIsBack) {
  // Makes the driver fail every read, so the reload that the discard request starts gets no values
  // from it.
  Driver->ExtractStatus = EFI_NOT_FOUND;
  Driver->OnCall = [](const Call& call) {
    if (call.Action == kChanging) *call.Request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    return call.Action == kChanged ? EFI_ACCESS_DENIED : EFI_SUCCESS;
  };
  // The steps of Edit are spelled out here, so that only the callback runs under failing
  // allocations. The old value has to be saved before 900 replaces it.
  SaveOldValueForCallback(&Question(kGadgetSpeed));
  Set(kGadgetSpeed, 900);
  FailEachAllocationInOwnProcess([this] {
    const EFI_STATUS status =
        InvokeQuestionCallback(Question(kGadgetSpeed), CallbackRequest::Change);
    // Which error comes back depends on the allocation that failed. The driver's own
    // EFI_ACCESS_DENIED, however, may be passed on only if the cache holds 1 again.
    EXPECT_TRUE(EFI_ERROR(status));
    if (status == EFI_ACCESS_DENIED) EXPECT_EQ(GetControlNumber(Question(kGadgetSpeed)), 1);
  });
}

TEST_F(CallbackTest, AnOrderedListTravelsWhole) {
  // Byte 28, the low byte of the eighth 32-bit entry.
  constexpr size_t kLast = 7 * sizeof(uint32_t);
  Driver->OnCall = [](const Call& call) {
    // This lies beyond the end of EFI_IFR_TYPE_VALUE itself, so the write needs a call buffer that
    // is large enough for the whole list.
    reinterpret_cast<uint8_t*>(call.Value)[kLast] = 8;
    return EFI_SUCCESS;
  };
  InvokeQuestionCallback(Question(kGadgetOrder), CallbackRequest::Retrieve);
  const ByteBuffer order = SnapshotQuestionValue(Question(kGadgetOrder));
  ASSERT_EQ(order.size(), sizeof(Gadget::Order));
  EXPECT_EQ(order[kLast], 8);
}

TEST_F(CallbackTest, ADriversTextIsCutToTheQuestionAndNotTakenOnOpenOrClose) {
  Driver->OnCall = [this](const Call& call) {
    call.Value->string = AddStringAllLanguages(Driver->Handle, u"far too long a text");
    return EFI_SUCCESS;
  };
  // The driver offers its text at each of these calls, but opening and closing must leave the
  // label empty. Only the retrieval takes it, cut to its first eight characters, "far too ".
  InvokeQuestionCallback(Question(kGadgetLabel), CallbackRequest::FormOpen);
  InvokeQuestionCallback(Question(kGadgetLabel), CallbackRequest::FormClose);
  EXPECT_EQ(GetControlText(Question(kGadgetLabel)).view(), u"");
  InvokeQuestionCallback(Question(kGadgetLabel), CallbackRequest::Retrieve);
  EXPECT_EQ(GetControlText(Question(kGadgetLabel)).view(), u"far too ");
  EXPECT_EQ(GetControlText(Question(kGadgetSecret)).view(), u"");
}

TEST_F(CallbackTest, APasswordIsEncodedExactlyOnceAndLeavesNoTrace) {
  ASSERT_EQ(board::InstallDigitalSignature(), EFI_SUCCESS);
  // A copy of the control that points at the engine's settings variable, so the password is kept
  // there and the driver's own question stays as it is.
  SETUP_CONTROL password = Question(kGadgetSecret);
  password.VariableIndex = kEngineSettingsVariable;
  const auto cached = [&] { return firmware::ToBytes(SnapshotQuestionValue(password)); };
  SetControlText(password, u"");

  // Kept beyond the call, so that the string can be looked up again once the callback is over.
  EFI_STRING_ID id = 0;
  Driver->OnCall = [&](const Call& call) {
    id = call.Value->string;
    EXPECT_EQ(Strings.Get(Driver->Handle, id), u"sesame");
    return EFI_SUCCESS;
  };
  SetPendingCallbackText(&password, u"sesame");
  EXPECT_EQ(InvokeQuestionCallback(password, CallbackRequest::Change), EFI_SUCCESS);
  const Bytes encoded = cached();
  EXPECT_THAT(encoded, HoldsPassword(u"sesame"));
  // During the call the string held the clear text. Afterwards it must be empty, and no pool
  // memory may still contain the text's UTF-16 bytes.
  EXPECT_EQ(Strings.Get(Driver->Handle, id), u"");
  EXPECT_FALSE(Pool.Holds(AsBytes(std::u16string_view{u"sesame"})));

  // This driver leaves the value alone, so a retrieval must keep the bytes as they are and not
  // encode them again.
  Driver->OnCall = [](const Call&) { return EFI_SUCCESS; };
  InvokeQuestionCallback(password, CallbackRequest::Retrieve);
  EXPECT_EQ(cached(), encoded);

  // An empty text clears the field to zeros; it is not encoded like other passwords.
  SetPendingCallbackText(&password, u"");
  InvokeQuestionCallback(password, CallbackRequest::Change);
  EXPECT_TRUE(AllZero(cached()));
}

TEST_F(CallbackTest, WithoutAStoreOfItsOwnAQuestionMeansTheFirstBuffer) {
  Driver->OnCall = [this](const Call&) {
    EXPECT_EQ(GetCallbackContext().Variable, Question(kGadgetHide).VariableIndex);
    return EFI_SUCCESS;
  };
  InvokeQuestionCallback(Question(kPlain), CallbackRequest::Change);
  InvokeQuestionCallback(Question(kLooseA), CallbackRequest::Change);
  // Two questions with two calls each. The context is valid only during a callback, so its handle
  // is null again here.
  EXPECT_EQ(Driver->Actions.size(), 4);
  EXPECT_EQ(GetCallbackContext().HiiHandle, nullptr);
}

TEST_F(CallbackTest, OnlyInteractiveQuestionsAreOpened) {
  std::vector<uint16_t> opened;
  Driver->OnCall = [&](const Call& call) {
    opened.push_back(call.Question);
    return EFI_UNSUPPORTED;
  };
  SendCallbackToAllQuestions(CallbackRequest::FormOpen);
  // The order is checked as well as the selection. kGadgetHide and kGadgetDeep are not in the
  // list, so they must get no call.
  EXPECT_THAT(opened, ElementsAre(kPlain, kGadgetSpeed, kGadgetOrder, kGadgetLabel, kGadgetSecret,
                                  kGadgetReading, kLooseA));
}

TEST_F(CallbackTest, AnEventGroupRefreshesItsQuestionAtTheNextPass) {
  // This 3 is only in the cache. It would be lost if the refresh reloaded the whole page instead
  // of the one question.
  Set(kGadgetDeep, 3);
  Driver->Stored.Reading = 42;
  Events.SignalGroup(forms::gadget::kRefreshGroup);
  // Two passes follow a single signal, and the one pair of actions expected below shows that the
  // refresh runs just once.
  ApplyPendingFormSetChanges();
  ApplyPendingFormSetChanges();
  EXPECT_EQ(Value(kGadgetReading), 42);
  EXPECT_EQ(Value(kGadgetDeep), 3);
  EXPECT_THAT(Driver->Actions, ElementsAre(kChanging, kChanged));
}

}  // namespace
