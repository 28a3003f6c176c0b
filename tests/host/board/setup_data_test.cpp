// The form compiler's setup data, as the engine reads and binds it.
#include "engine/tables/setup_data.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

#include "board/forms/publish.h"
#include "engine/forms/form_sets.h"
#include "engine/hii/protocols.h"
#include "engine/questions/conditions.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/board_data.h"
#include "forms/sampler_data.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using Descriptions = std::vector<std::string>;
namespace question = forms::board::question;

// What the compiler and the engine's parser must agree on. Only setup data can restrict access.
std::string Describe(const SETUP_PAGE& page, const SETUP_CONTROL& control) {
  std::ostringstream text;
  text << "form " << page.FormId << " page " << page.PageId << " parent " << page.ParentPageId
       << " type " << static_cast<int>(control.Type) << " flags "
       << (control.Flags & ~kControlAccessField) << " question " << control.QuestionId << " prompt "
       << control.Prompt << " help " << control.Help << " to " << control.DestinationPage << '/'
       << control.DestinationQuestion << " at "
       << (control.Question ? control.Question.Position() : 0);
  if (control.Condition && control.Type != CONTROL_TYPE::Rule) {
    text << " if " << control.Condition.Position();
  }
  const auto storage = GetControlStorage(control);
  if (storage && !GetSetupVariable(storage->Variable)->Has(kVariableCacheOnly)) {
    text << " in " << Narrow(GetSetupVariable(storage->Variable)->NameView()).c_str() << '+'
         << storage->Offset << ':' << storage->Width;
  }
  if (!AllZero(control.StandardDefault())) {
    text << " default";
    for (const uint8_t byte : control.StandardDefault()) text << ' ' << int{byte};
  }
  return text.str();
}

class CompiledSetupData : public FirmwareTest {
 protected:
  static void Bind(ByteSpan blob) {
    ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
    ASSERT_EQ(ParseSetupDataHeader(blob), EFI_SUCCESS);
    ASSERT_EQ(BuildDynamicFormSetTable(), EFI_SUCCESS);
    ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }

  static Descriptions DescribeControls(ByteSpan blob) {
    Bind(blob);
    Descriptions all;
    for (const SETUP_PAGE* page : GetPages().subspan(1)) {
      for (const SETUP_CONTROL* control : page->Controls) all.push_back(Describe(*page, *control));
    }
    ReleaseDynamicTables();
    return all;
  }

  // The engine parses a package that is not as long as the one the setup data was built from.
  static void ExpectParserAgrees(ByteSpan blob) {
    constexpr size_t kPackageSizesField = 56;
    Bytes outdated{blob.begin(), blob.end()};
    ++outdated[*ReadAt<uint32_t>(blob, kPackageSizesField)];

    const Descriptions compiled = DescribeControls(blob);
    const Descriptions parsed = DescribeControls(outdated);
    ASSERT_FALSE(compiled.empty());
    ASSERT_EQ(compiled.size(), parsed.size());
    for (size_t index = 0; index < compiled.size(); ++index)
      EXPECT_EQ(compiled[index], parsed[index]);
  }

  static void BindBoard() {
    ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);
    Bind(forms::board::kSetupData);
  }

  static const SETUP_CONTROL& Question(uint16_t id) { return *FindQuestion(1, id); }
  static ControlState StateOf(uint16_t id) { return EvaluateControlState(Question(id)); }
};

TEST_F(CompiledSetupData, OfTheBoardIsWhatTheEngineParsesFromItsForms) {
  ASSERT_EQ(board::PublishForms(), EFI_SUCCESS);
  ExpectParserAgrees(forms::board::kSetupData);
}

TEST_F(CompiledSetupData, OfEveryKindOfQuestionIsWhatTheEngineParses) {
  Hii.Add(forms::sampler::kPackageList, Handles.InstallPath(firmware::Path{}.PciRoot()));
  ExpectParserAgrees(forms::sampler::kSetupData);
}

TEST_F(CompiledSetupData, TheBoardHasItsTemplatesAndExitActions) {
  BindBoard();
  std::map<SpecialType, int> templates;
  std::vector<uint16_t> exitActions;
  for (const SETUP_PAGE* page : GetPages()) {
    for (const SETUP_CONTROL* control : page->Controls) {
      const auto special = FindSpecialControlRecord(*control);
      if (!special) continue;
      if (special->IsTemplate()) ++templates[special->Record->Type];
      if (special->Record->Type != SpecialType::ExitAction) continue;
      exitActions.push_back(special->Value);
      EXPECT_EQ(EvaluateControlState(*control), ControlState::Normal);
    }
  }
  using enum SpecialType;
  EXPECT_EQ(templates, (std::map<SpecialType, int>{{BootOption, 3},
                                                   {Language, 1},
                                                   {LegacyGroup, 2},
                                                   {DriveSecurity, 1},
                                                   {FormSetList, 1},
                                                   {DriverHealth, 1},
                                                   {ControllerHealth, 1},
                                                   {DriverOption, 2}}));
  EXPECT_THAT(exitActions, testing::UnorderedElementsAre(0x27, 2, 3, 4, 5, 6, 7, 9, 10));
}

TEST_F(CompiledSetupData, TheBoardsRowsFollowTheirSettingsAndTheAccessLevel) {
  BindBoard();
  EXPECT_EQ(StateOf(question::kOverclockingBaseClock), ControlState::Suppressed);
  EXPECT_EQ(StateOf(question::kOverclockingCoreRatio), ControlState::GrayedOut);
  EXPECT_EQ(StateOf(question::kKORVEPSetupAdministratorPassword), ControlState::Normal);

  ASSERT_EQ(SetControlNumber(Question(question::kOverclockingTuner), forms::board::kManualTuning),
            EFI_SUCCESS);
  EXPECT_EQ(StateOf(question::kOverclockingBaseClock), ControlState::Normal);

  ASSERT_EQ(SetControlNumber(Question(question::kSystemAccessIsRestricted), 1), EFI_SUCCESS);
  EXPECT_EQ(StateOf(question::kOverclockingBaseClock), ControlState::GrayedOut);
  EXPECT_EQ(StateOf(question::kKORVEPSetupAdministratorPassword), ControlState::GrayedOut);
  EXPECT_EQ(StateOf(question::kKORVEPSetupUserPassword), ControlState::Normal);
}

}  // namespace
