/*
 * Evaluates expressions from two sources: forms whose texts each carry a condition with a known
 * outcome, and an opcode sequence built in the test. For the forms, a test names the outcome it
 * expects and gets back the prompts of the texts that differ, so a failure names the expressions
 * at fault.
 */
#include "engine/expressions/evaluator.h"
#include "engine/hii/strings.h"
#include "forms/expressions_data.h"
#include "tests/host/forms/forms_test.h"
#include "tests/support/ifr_builder.h"

namespace {

namespace form = forms::expressions::form;

class ExpressionTest : public FormsTest {
 protected:
  // Of the form's texts, those whose condition comes out otherwise; nothing stands for a failure.
  std::vector<std::string> Exceptions(uint16_t formId, std::optional<bool> expected) {
    EFI_HII_HANDLE handle = Publish(forms::expressions::kPackageList).Handle;
    EnterSetup();
    const Bytes strings = Hii.Export(handle);
    std::vector<std::string> exceptions;
    // Without this an empty form would pass, as it yields no exceptions.
    EXPECT_GE(Page(handle, formId).Controls.size(), 4);
    for (const SETUP_CONTROL* control : Page(handle, formId).Controls) {
      if (control->Type != CONTROL_TYPE::Text) continue;
      const IfrResult result = EvaluateExpression(*control, control->Condition);
      if ((result ? std::optional{result->IsTrue()} : std::nullopt) == expected) continue;
      exceptions.push_back(firmware::ToUtf8(FetchHiiString(handle, control->Prompt)));
    }
    EXPECT_TRUE(Hii.Export(handle) == strings) << "evaluating has added strings";
    return exceptions;
  }
};

TEST_F(ExpressionTest, TrueOnes) { EXPECT_THAT(Exceptions(form::kTrue, true), IsEmpty()); }
TEST_F(ExpressionTest, FalseOnes) { EXPECT_THAT(Exceptions(form::kFalse, false), IsEmpty()); }
TEST_F(ExpressionTest, FailingOnes) {
  EXPECT_THAT(Exceptions(form::kFailing, std::nullopt), IsEmpty());
}

// All 200 numbers are pushed before the first of the 199 additions, so the stack must hold them at
// once; the sum is 200 * 201 / 2 = 20100. kCount has to stay below 255, or the uint8_t counter
// wraps and the first loop never ends.
TEST_F(ExpressionTest, TheStackGrows) {
  constexpr uint8_t kCount = 200;
  IfrBuilder ifr;
  ifr.Open(EFI_IFR_VALUE_OP);
  for (uint8_t number = 1; number <= kCount; ++number) ifr.Add(EFI_IFR_UINT8_OP, number);
  for (uint8_t number = 1; number < kCount; ++number) ifr.Add(EFI_IFR_ADD_OP);
  Ref<IfrPackage> package;
  IfrPackage::Load(ifr.End().Package(), package);
  EXPECT_EQ(EvaluateExpression({}, package->First()).value().Number, kCount * (kCount + 1) / 2);
}

}  // namespace
