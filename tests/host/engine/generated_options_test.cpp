#include "engine/generated_options.h"

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/questions/options.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "tests/host/engine/engine_test.h"

namespace {

using Choices = std::vector<std::pair<std::u16string, uint64_t>>;

class GeneratedOptions : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenSetup();
  }

  static Choices ChoicesOf(const SETUP_CONTROL& control) {
    const QuestionOptions options = CollectQuestionOptions(control).value();
    Choices choices;
    for (const QuestionOption& option : options.Items) {
      choices.emplace_back(FetchHiiString(options.HiiHandle, option.Text).view(), option.Value);
    }
    return choices;
  }

  // A copy of the board's one-of for that variable.
  static SETUP_CONTROL TemplateOf(uint32_t variable) {
    return FindControl([&](const SETUP_CONTROL& control) {
      return control.VariableIndex == variable && control.Type == CONTROL_TYPE::OneOf;
    });
  }
};

TEST_F(GeneratedOptions, TheBootOrderListsEveryOptionAndThenDisabled) {
  AddOption(7, u"Linux");
  AddOption(2, u"Network");
  SETUP_CONTROL first = TemplateOf(kBootOrderVariable);
  BuildBootOrderOptions(first, 0);
  EXPECT_EQ(ChoicesOf(first), (Choices{{u"Linux", 7}, {u"Network", 2}, {u"Disabled", kMarker}}));
  EXPECT_EQ(ChoicesOf(TemplateOf(kBootOrderVariable)).size(), 1);

  const EFI_STRING_ID id = GetBootOptionStringId(first.HiiHandle, 0);
  gBootOptions[0].Description = WideString::Copy(u"Renamed");
  EXPECT_EQ(GetBootOptionStringId(first.HiiHandle, 0), id);
  EXPECT_EQ(ChoicesOf(first)[0].first, u"Renamed");

  gValueChanged = true;
  EXPECT_EQ(GetBootOptionStringId(first.HiiHandle, 0), id) << "the text is still right";
  gBootOptions.RemoveAt(0);
  EXPECT_NE(GetBootOptionStringId(first.HiiHandle, 0), id);
}

TEST_F(GeneratedOptions, ALegacyGroupsQuestionMovesToItsEntries) {
  AddLegacyGroup(1, 8, {4, 9});
  FailEachAllocation([&] {
    SETUP_CONTROL control = TemplateOf(kLegacyDevOrderVariable);
    BuildLegacyGroupOrderOptions(control, 0);
    if (Pool.Failures.Fired()) return;
    Pool.Failures = {};
    EXPECT_EQ(ChoicesOf(control), (Choices{{u"BBS 4", 4}, {u"BBS 9", 9}, {u"Disabled", kMarker}}));
    EXPECT_EQ(GetControlStorage(control).value().Offset, 14);
  });
}

TEST_F(GeneratedOptions, LanguagesGoByTheirOwnNamesWhicheverIsChosen) {
  Variables.Set(u"PlatformLangCodes", kGlobalVariableGuid, AsBytes("en-US;de-DE"));
  InitPlatformLanguages();
  SETUP_CONTROL control = TemplateOf(kLanguageVariable);
  SetHiiStringInLanguage(control.HiiHandle, control.Prompt, "de-DE", u"Sprache");
  BuildLanguageOptions(control);

  ASSERT_EQ(SetControlNumber(control, 1), EFI_SUCCESS);
  EXPECT_EQ(ChoicesOf(control), (Choices{{u"English", 0}, {u"Deutsch", 1}}));
  EXPECT_EQ(FetchHiiString(control.HiiHandle, control.Prompt).view(), u"Sprache");
}

}  // namespace
