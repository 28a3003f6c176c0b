// Other drivers' forms under the user password: there to be read, with nothing of them reaching
// their driver or its store, whichever path a change takes. The administrator works them as ever.
#include "engine/hii/protocols.h"
#include "engine/questions/access_rights.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/conditions.h"
#include "engine/questions/page_values.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "forms/guarded.h"
#include "forms/guarded_data.h"
#include "platform/protocol.h"
#include "platform/uefi/hii.h"
#include "tests/host/advanced/advanced_test.h"

namespace {

namespace guarded = forms::guarded;
using Guard = guarded::Guard;
using Ending = firmware::Ending;

constexpr uint8_t kClear = 5;

// Acts on every value that it hears of, and keeps its store to itself.
class GuardDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  GuardDriver() : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Hear} {
    firmware::Machine::Current().AddDriversForms(guarded::kPackageList, this, 7);
  }

  Guard Stored{.KeySize = 2048};
  size_t Routed = 0;
  // The questions that it was told a value of, at a change or a defaults load.
  std::vector<EFI_QUESTION_ID> Heard;

 private:
  static GuardDriver& Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self) {
    return const_cast<GuardDriver&>(static_cast<const GuardDriver&>(*self));
  }

  static EFI_STATUS Extract(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                            const char16_t** progress, char16_t** results) {
    Guard& stored = Of(self).Stored;
    return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request, BytesOf(stored).data(),
                                            sizeof(stored), results, progress);
  }

  static EFI_STATUS Route(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* configuration,
                          const char16_t** progress) {
    GuardDriver& driver = Of(self);
    ++driver.Routed;
    size_t size = sizeof(driver.Stored);
    return gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration,
                                            MutableBytesOf(driver.Stored).data(), &size, progress);
  }

  static EFI_STATUS Hear(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                         EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* /*value*/,
                         EFI_BROWSER_ACTION_REQUEST* /*request*/) {
    constexpr EFI_BROWSER_ACTION kActing[] = {
        EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED,
        EFI_BROWSER_ACTION_DEFAULT_STANDARD, EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING};
    if (std::ranges::count(kActing, action) == 0) return EFI_UNSUPPORTED;
    Of(self).Heard.push_back(id);
    return EFI_SUCCESS;
  }
};

class DriversFormTest : public AdvancedTest, public testing::WithParamInterface<AccessLevel> {
 protected:
  // As a program that offers the firmware's settings shows them: every form set, at once.
  void SetUp() override {
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    Driver.emplace();
    Start([] { SendEveryFormSet(); });
    Settle();
    Press(SCAN_F7);  // the board's settings open the start page
    GrantAccessInsideSetup(GetParam());
    Using = Hand::Pointer;
    OpenTab(u"Guarded");
    Using = Hand::Keyboard;
    ASSERT_TRUE(PageShows(u"Operation"));
  }

  bool User() const { return GetParam() == AccessLevel::Restricted; }

  static uint32_t GuardVariable() { return Control(u"Operation").VariableIndex; }

  // What a widget does with an edit, had the row taken one.
  void Edit(std::u16string_view prompt, uint64_t value) {
    const SETUP_CONTROL& question = Control(prompt);
    RunInsideSetup([&] {
      SaveOldValueForCallback(&question);
      if (!EFI_ERROR(SetControlNumber(question, value))) {
        InvokeQuestionCallback(question, CallbackRequest::Change);
      }
      SaveOldValueForCallback(nullptr);
    });
  }

  std::optional<GuardDriver> Driver;
};

INSTANTIATE_TEST_SUITE_P(, DriversFormTest,
                         testing::Values(AccessLevel::Restricted, AccessLevel::Full),
                         [](const auto& info) {
                           return info.param == AccessLevel::Restricted ? "User" : "Administrator";
                         });

// Greyed like a restricted question, while a link that only leads on still leads on.
TEST_P(DriversFormTest, ShowsItsQuestionsGreyUnderTheUserPassword) {
  SaveScreenshot(User() ? "drivers_form_user" : "drivers_form_administrator");
  const ControlState questions = User() ? ControlState::GrayedOut : ControlState::Normal;
  for (const std::u16string_view prompt :
       {u"Operation", u"Custom Mode", u"Reset Keys", u"Add an Attempt"}) {
    EXPECT_EQ(EvaluateControlState(Control(prompt)), questions);
  }
  EXPECT_EQ(EvaluateControlState(Control(u"Security Device")), ControlState::Normal);
  EXPECT_EQ(EvaluateControlState(Control(u"Key Options")), ControlState::Normal);

  Open(u"Key Options");
  EXPECT_TRUE(PageShows(u"Key Size"));
  EXPECT_EQ(EvaluateControlState(Control(u"Key Size")), questions);
}

// Each way by which a value or an action reaches the driver, as the widgets and keys take it.
TEST_P(DriversFormTest, ItsDriverHearsOfNothingUnderTheUserPassword) {
  Edit(u"Operation", kClear);
  EXPECT_EQ(Pending(u"Operation"), User() ? 0 : kClear);
  Edit(u"Custom Mode", 1);
  RunInsideSetup([] {
    const SETUP_CONTROL& reset = Control(u"Reset Keys");
    InvokeQuestionCallback(reset, CallbackRequest::Change);
    CallQuestionIdCallback(reset);
    InvokeQuestionCallback(Control(u"Add an Attempt"), CallbackRequest::Change);
    LoadDefaultValues(gStdDefaultCache);
  });
  const std::vector<EFI_QUESTION_ID> none;
  if (User()) {
    EXPECT_EQ(Driver->Heard, none);
    EXPECT_EQ(Pending(u"Operation"), 0U);
  } else {
    EXPECT_THAT(Driver->Heard, testing::IsSupersetOf({guarded::question::kGuardOperation,
                                                      guarded::question::kResetKeys,
                                                      guarded::question::kAddAttempt}));
  }
}

// The save, a form's own apply and its reset button: the store is the driver's, and stays so.
TEST_P(DriversFormTest, ASaveWritesNothingOfItUnderTheUserPassword) {
  const uint32_t guard = GuardVariable();
  EXPECT_EQ(MayChangeCachedBytes(CachedVariable(guard)), !User());
  EXPECT_EQ(MayStoreVariable(guard), !User());
  EXPECT_EQ(SavePageValues(Control(u"Operation").PageId) == EFI_ACCESS_DENIED, User());
  EXPECT_EQ(LoadPageDefaultsById(Control(u"Reset Page"), 0) == EFI_ACCESS_DENIED, User());

  // As a driver beside the forms may change the cache.
  RunInsideSetup([guard] {
    ASSERT_EQ(SetCachedValue(guard, offsetof(Guard, Mode), BytesOf(uint8_t{1})), EFI_SUCCESS);
  });
  const size_t routed = Driver->Routed;
  Press(SCAN_F10);
  SaveScreenshot(User() ? "drivers_form_changes_user" : "drivers_form_changes_administrator");
  EXPECT_EQ(PageShows(u"Custom Mode [Disabled]->[Enabled]"), !User());
  Answer(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
  EXPECT_EQ(Driver->Routed > routed, !User());
  EXPECT_EQ(Driver->Stored.Mode, User() ? 0 : 1);
}

}  // namespace
