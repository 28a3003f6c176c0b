/*
 * Publishes form packages and checks the pages, controls and options that the engine builds from
 * them. The packages come either from the sampler, gadget and board data or from IfrBuilder, which
 * writes opcodes one by one where a test needs an odd layout. Publishing gives a handle, building
 * the tables (mostly through EnterSetup) turns the package into pages, and after that Page and
 * Question look things up by handle and form or question id. Tests that rewrite a question do so
 * on a copy of its control, so that the tables stay as they were built.
 */
#include "engine/form_browser.h"
#include "engine/forms/package_parser.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/options.h"
#include "engine/questions/page_values.h"
#include "engine/questions/rewrite.h"
#include "engine/questions/special_controls.h"
#include "engine/tables/setup_data.h"
#include "forms/board_data.h"
#include "forms/sampler_data.h"
#include "platform/scope.h"
#include "tests/host/forms/forms_test.h"
#include "tests/support/ifr_builder.h"

namespace {

using ParserTest = FormsTest;

// All that the form compiler and the parser must agree on, one line for each page and control.
std::vector<std::string> Describe(EFI_HII_HANDLE handle) {
  // A page's index depends on which tables are loaded, so links are written down as form ids,
  // which the package itself fixes. No page becomes 0.
  const auto formOf = [](uint16_t page) { return page == kNoPage ? 0 : GetPages()[page]->FormId; };
  std::vector<std::string> lines;
  for (const SETUP_PAGE* page : GetPages()) {
    if (page->HiiHandle != handle) continue;
    lines.push_back(testing::PrintToString(
        std::tuple{page->FormId, formOf(page->ParentPageId), page->Flags & kPageModal}));
    for (const SETUP_CONTROL* control : page->Controls) {
      // A control without storage gets kNoVariable, which ends up below as an empty variable name
      // instead of a failed lookup.
      const auto storage = GetControlStorage(*control).value_or(ControlStorage{kNoVariable});
      const SETUP_VARIABLE* variable = GetSetupVariable(storage.Variable);
      // The access bits are masked out and a rule's condition is put down as 0, so neither can
      // tell the two descriptions apart. The variable goes in by name and not by index, since an
      // index holds only for one set of tables.
      lines.push_back(testing::PrintToString(
          std::tuple{static_cast<int>(control->Type), control->QuestionId,
                     control->Flags & ~kControlAccessField, control->Prompt, control->Help,
                     control->Label, control->Ordinal, control->Question.Position(),
                     control->Type == CONTROL_TYPE::Rule ? 0 : control->Condition.Position(),
                     formOf(control->DestinationPage), control->DestinationQuestion,
                     variable ? firmware::ToUtf8(variable->NameView()) : "", storage.Offset,
                     storage.Width, firmware::ToBytes(control->StandardDefault()),
                     firmware::ToBytes(control->DefaultOfStore(0))}));
    }
  }
  return lines;
}

TEST_F(ParserTest, ParsingGivesWhatTheFormCompilerGives) {
  const std::pair<ByteSpan, ByteSpan> formSets[] = {
      {forms::sampler::kPackageList, forms::sampler::kSetupData},
      {forms::gadget::kPackageList, forms::gadget::kSetupData},
      {forms::board::kPackageList, forms::board::kSetupData},
  };
  for (size_t index = 0; index < std::size(formSets); ++index) {
    EFI_HII_HANDLE handle = Hii.Add(formSets[index].first);
    // Describes the same published package with the setup data of a chosen form set loaded. The
    // old tables must go first. The expected page count shows which path was taken: 0 when the
    // setup data already cover the package, 1 when it had to be parsed.
    const auto describeWith = [&](size_t setupData, uint64_t parsed) {
      ReleaseDynamicTables();
      ParseSetupDataHeader(formSets[setupData % std::size(formSets)].second);
      EXPECT_EQ(BuildDynamicFormSetTable(), EFI_SUCCESS);
      EXPECT_EQ(Variables.Value<uint64_t>(u"DynamicPageCount", kDynamicPageCountGuid), parsed);
      return Describe(handle);
    };
    const auto bound = describeWith(index, 0);
    // The next set's data do not cover this package, which forces the parser to do the work. The
    // index wraps round: the board, at index 2, is parsed with the data at 3 % 3 = 0, the
    // sampler's.
    const auto parsed = describeWith(index + 1, 1);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the length
    // of one.
    ASSERT_EQ(parsed.size(), bound.size());
    for (size_t line = 0; line < bound.size(); ++line) EXPECT_EQ(parsed[line], bound[line]);
    Hii.Remove(handle);
  }
}

TEST_F(ParserTest, ManufacturingDefaultsGoByEitherId) {
  IfrBuilder ifr;
  ifr.OpenFormSet().OpenForm(1);
  // The number is used twice, as the question's id and as the id of its default store, so the two
  // questions differ in the store that holds their 7.
  for (const uint16_t id : {1, 0x20}) {
    ifr.Open(EFI_IFR_ONE_OF_OP, IfrBuilder::Question(id), EFI_IFR_NUMERIC_SIZE_2);
    ifr.Add(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{}, EFI_IFR_OPTION_DEFAULT, uint8_t{}, uint8_t{5});
    ifr.Add(EFI_IFR_DEFAULT_OP, id, EFI_IFR_TYPE_NUM_SIZE_64, uint64_t{7}).End();
  }
  EFI_HII_HANDLE handle = Hii.Add(ifr.End().End().PackageList());
  EnterSetup();
  for (const uint16_t id : {1, 0x20}) {
    // Both defaults come out in the question's own width of two bytes: the option's single byte 5
    // is widened to {5, 0}, and the eight-byte 7 is cut to {7, 0}.
    EXPECT_EQ(firmware::ToBytes(Question(handle, id).StandardDefault()), (Bytes{5, 0}));
    EXPECT_EQ(firmware::ToBytes(Question(handle, id).ManufacturingDefault()), (Bytes{7, 0}));
  }
}

TEST_F(ParserTest, PagesThatLinkToEachOtherFormATree) {
  using namespace forms::gadget::form;
  EFI_HII_HANDLE handle = Publish(forms::gadget::kPackageList).Handle;
  EnterSetup();
  // ParentPageId holds a page id and not a form id, so the expected parents are looked up through
  // Page as well.
  EXPECT_EQ(Page(handle, kMain).ParentPageId, kRootPage);
  EXPECT_EQ(Page(handle, kDeep).ParentPageId, Page(handle, kMain).PageId);
  EXPECT_EQ(Page(handle, kDeeper).ParentPageId, Page(handle, kDeep).PageId);
  EXPECT_EQ(Page(handle, kHidden).ParentPageId, Page(handle, kMain).PageId);
}

TEST_F(ParserTest, APageIsNeverHungUnderItselfNorUnderAPageThatIsNot) {
  using namespace forms::gadget::form;
  EFI_HII_HANDLE handle = Publish(forms::gadget::kPackageList).Handle;
  EnterSetup();
  SETUP_PAGE& main = Page(handle, kMain);
  SETUP_PAGE& deep = Page(handle, kDeep);
  SETUP_PAGE& deeper = Page(handle, kDeeper);
  SETUP_PAGE& hidden = Page(handle, kHidden);

  // Deeper hangs under deep and deep under main, so this move would close the ring main, deeper,
  // deep, main.
  EXPECT_FALSE(SetParentPage(main, deeper.PageId)) << "its own grandchild";
  // Page ids index the page list, so its size is the first id without a page.
  EXPECT_FALSE(SetParentPage(hidden, static_cast<uint16_t>(GetPages().size())));
  // A refused move must leave the old parent in place.
  EXPECT_EQ(main.ParentPageId, kRootPage);
  EXPECT_EQ(hidden.ParentPageId, main.PageId);

  // Ancestors that go round without it, or lead to a page that is not, end the walk.
  deep.ParentPageId = deeper.PageId;
  // Deep and deeper now name each other as parent, so a walk up from deeper meets neither hidden
  // nor the root. It must still come to an end, and the move is refused.
  EXPECT_FALSE(SetParentPage(hidden, deeper.PageId));
  deep.ParentPageId = 0xFFF0;
  // Here the walk goes from deeper to deep and stops at 0xFFF0, which is no page. Hidden was not
  // met on the way, so no ring can arise and the move is accepted.
  EXPECT_TRUE(SetParentPage(hidden, deeper.PageId));
  EXPECT_EQ(hidden.ParentPageId, deeper.PageId);
}

TEST_F(ParserTest, ClassAndCallerDecideWhereAFormSetIsListed) {
  // Each form set lists two classes, and the second is the platform setup class in all of them, so
  // the results can differ only by the form set's own GUID and its first class.
  const auto add = [this](const EFI_GUID& guid, const EFI_GUID& firstClass) {
    return Hii.Add(IfrBuilder{}
                       .Open(EFI_IFR_FORM_SET_OP, guid, uint32_t{}, uint8_t{2}, firstClass,
                             kHiiPlatformSetupFormSetGuid)
                       .OpenForm(1)
                       .End()
                       .End()
                       .PackageList());
  };
  EFI_HII_HANDLE ordinary = add(IfrBuilder::kGuid, kHiiPlatformSetupFormSetGuid);
  EFI_HII_HANDLE health = add(kDriverHealthFormSetGuid, kDriverHealthFormSetGuid);
  EFI_HII_HANDLE foreign = add(IfrBuilder::kGuid, IfrBuilder::kGuid);
  EnterSetup();
  EXPECT_EQ(Page(ordinary, 1).Flags, kPageHidden | kPageAddedByDriver);
  EXPECT_EQ(Page(health, 1).Flags, kPageHidden);
  // The platform setup class in second place is not enough: with a foreign first class the form
  // set gets no page at all.
  EXPECT_EQ(FindPageByHandleAndFormId(foreign, 1), nullptr);
  // The health page exists but is hidden without kPageAddedByDriver, and it is not counted.
  EXPECT_EQ(DynamicPageCount(), 1);

  const EFI_HII_HANDLE handles[] = {ordinary, health};
  // A caller that asks for the driver health form set sees that one and not the ordinary one. A
  // null GUID turns this round.
  for (const EFI_GUID* wanted :
       {&kDriverHealthFormSetGuid, static_cast<const EFI_GUID*>(nullptr)}) {
    const SendFormRequest request{handles, wanted};
    // Declared after the request it points to, so it is destroyed before the request is.
    const ScopedValue sending{gSendForm, &request};
    EnterSetup();
    EXPECT_EQ(Page(ordinary, 1).Flags, wanted ? kPageHidden : 0);
    EXPECT_EQ(Page(health, 1).Flags, wanted ? 0 : kPageHidden);
  }
}

TEST_F(ParserTest, EachVariablePastTheLimitIsReportedButPrivateOnesDoNotCount) {
  // With 9 variables present, for example, room is 289, and 9 + 1 + 289 makes 299. The loop then
  // adds room + 2 stores, so exactly two find no place. Were 299 or more present already, the
  // unsigned subtraction would wrap.
  const size_t room = 299 - GetSetupVariables().size() - 1;  // The form set gets a "Setup".
  IfrBuilder ifr;
  ifr.OpenFormSet();
  for (uint16_t id = 1; id <= room + 2; ++id) {
    // The stores share the name "S" and are told apart by their GUIDs, which keeps them from being
    // taken for one variable.
    ifr.Add(EFI_IFR_VARSTORE_OP, EFI_GUID{id}, id, uint16_t{1}, std::to_array("S"));
  }
  // The checkbox has no store and so needs a private variable. It comes when the limit is already
  // passed, yet must not add a third message.
  Hii.Add(ifr.OpenForm(1).Checkbox(1, 0, kNoOffset).End().End().PackageList());
  ASSERT_EQ(BuildDynamicFormSetTable(), EFI_SUCCESS);
  const std::u16string message = u" Unrecoverable Error: Reached VEP Maximum supported variables";
  EXPECT_THAT(gPresentation.Messages, ElementsAre(message, message));
}

TEST_F(ParserTest, GeneratedOptionsAreCopiesOfTheFormsFirstOption) {
  // An ordered list of four one-byte entries, with one option to copy.
  constexpr uint16_t kList = 3;
  constexpr uint8_t kEntries = 4;
  IfrBuilder ifr;
  ifr.OpenFormSet().OpenForm(1);
  ifr.Open(EFI_IFR_ORDERED_LIST_OP, IfrBuilder::Question(kList), kEntries, uint8_t{});
  // This option is the pattern to copy. Its manufacturing flag is there to show that default flags
  // are not copied along.
  ifr.Add(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{}, EFI_IFR_OPTION_DEFAULT_MFG, EFI_IFR_TYPE_NUM_SIZE_8,
          uint8_t{});
  EFI_HII_HANDLE handle = Hii.Add(ifr.End().End().End().PackageList());
  EnterSetup();
  SETUP_CONTROL copy = Question(handle, kList);
  const QuestionOption options[] = {{11, 4}, {12, 9}};
  // The last argument is the index of the default option, here the second one, {12, 9}.
  ASSERT_TRUE(SetQuestionOptions(copy, options, 1));

  // An ordered list is as wide as its entries together, 4 times 1 byte, even though only two
  // options are left to fill it.
  EXPECT_EQ(GetQuestionWidth(copy.Question), kEntries) << "the entries keep their width";
  std::vector<Bytes> generated;
  for (const IfrOp op : copy.Question.Children()) {
    if (op.Is(EFI_IFR_ONE_OF_OPTION_OP)) generated.push_back(firmware::ToBytes(op.Bytes()));
  }
  constexpr uint8_t kLength = sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(uint8_t);
  // The prompt id comes low byte first, then flags, value type and a one-byte value. The flags
  // differ by 0x10, EFI_IFR_OPTION_DEFAULT, which only the chosen default carries.
  EXPECT_THAT(generated, ElementsAre(Bytes{EFI_IFR_ONE_OF_OPTION_OP, kLength, 11, 0, 0x01, 0, 4},
                                     Bytes{EFI_IFR_ONE_OF_OPTION_OP, kLength, 12, 0, 0x11, 0, 9}));
}

TEST_F(ParserTest, TheOptionsValueTypeIsThatOfTheFirstOptionThatShows) {
  constexpr uint16_t kList = 3;
  IfrBuilder ifr;
  ifr.OpenFormSet().OpenForm(1);
  ifr.Open(EFI_IFR_ORDERED_LIST_OP, IfrBuilder::Question(kList), uint8_t{2}, uint8_t{});
  // The condition is constantly true, so the one-byte option inside is never shown and the 32-bit
  // option after it has to settle the type.
  ifr.Open(EFI_IFR_SUPPRESS_IF_OP).Add(EFI_IFR_TRUE_OP);
  ifr.Add(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{}, uint8_t{}, EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{1});
  ifr.End();
  ifr.Add(EFI_IFR_ONE_OF_OPTION_OP, uint16_t{}, uint8_t{}, EFI_IFR_TYPE_NUM_SIZE_32, uint32_t{2});
  EFI_HII_HANDLE handle = Hii.Add(ifr.End().End().End().PackageList());
  EnterSetup();
  SETUP_CONTROL list = Question(handle, kList);
  EXPECT_EQ(GetOptionValueType(list), EFI_IFR_TYPE_NUM_SIZE_32);
  ASSERT_TRUE(SetQuestionOptions(list, {}));
  // A list without options has no first option to take a type from, so the answer is empty and not
  // some default type.
  EXPECT_EQ(GetOptionValueType(list), std::nullopt);
}

TEST_F(ParserTest, ALockHoldsForWhatFollowsItAtItsOwnLevel) {
  IfrBuilder ifr;
  ifr.OpenFormSet().OpenForm(1).Checkbox(1, 0, kNoOffset);
  // The condition is false, so questions 2 and 3 do show. The scope is there only to give the
  // first lock a level of its own.
  ifr.Open(EFI_IFR_SUPPRESS_IF_OP).Add(EFI_IFR_FALSE_OP);
  ifr.Checkbox(2, 0, kNoOffset).Add(EFI_IFR_LOCKED_OP).Checkbox(3, 0, kNoOffset).End();
  ifr.Checkbox(4, 0, kNoOffset).Add(EFI_IFR_LOCKED_OP).Checkbox(5, 0, kNoOffset);
  EFI_HII_HANDLE handle = Hii.Add(ifr.End().End().PackageList());
  EnterSetup();
  std::vector<bool> locked;
  for (const uint16_t id : {1, 2, 3, 4, 5}) {
    locked.push_back((Question(handle, id).Flags & kControlReadOnly) != 0);
  }
  // The first lock reaches 3 but ends with its scope, so 4 is free again. The second lock, on the
  // form's level, reaches 5 and not the questions before it.
  EXPECT_THAT(locked, ElementsAre(false, false, true, false, true));
}

TEST_F(ParserTest, AResetButtonLoadsTheDefaultsOfItsOwnStoreAlone) {
  constexpr uint16_t kStore = 1;
  constexpr uint16_t kQuestion = 2;
  constexpr uint16_t kPlatform = 0x4000;  // The same low byte as the standard store's.
  IfrBuilder ifr;
  ifr.OpenFormSet().Add(EFI_IFR_VARSTORE_OP, EFI_GUID{9}, kStore, uint16_t{1}, std::to_array("V"));
  ifr.OpenForm(1);
  ifr.Open(EFI_IFR_ONE_OF_OP, IfrBuilder::Question(kQuestion, kStore), EFI_IFR_NUMERIC_SIZE_1);
  ifr.Add(EFI_IFR_DEFAULT_OP, EFI_HII_DEFAULT_CLASS_STANDARD, EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{5});
  ifr.Add(EFI_IFR_DEFAULT_OP, kPlatform, EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{7}).End();
  EFI_HII_HANDLE handle = Hii.Add(ifr.End().End().PackageList());
  EnterSetup();
  const SETUP_CONTROL& question = Question(handle, kQuestion);
  // Cut to eight bits, 0x4000 would become 0, the standard store, and load 5 instead of 7. Loading
  // the standard store second shows that the value really changes each time.
  for (const auto& [store, value] :
       {std::pair{kPlatform, 7}, {EFI_HII_DEFAULT_CLASS_STANDARD, 5}}) {
    EXPECT_EQ(LoadPageDefaultsById(question, store), EFI_SUCCESS);
    EXPECT_EQ(GetControlNumber(question), value) << store;
  }
}

TEST_F(ParserTest, ATemplateIsRewrittenInItsCopyAlone) {
  EFI_HII_HANDLE board = Publish(forms::board::kPackageList).Handle;
  EnterSetup();
  const SETUP_CONTROL& original = Question(board, forms::board::question::kBootOrderFirst);
  SETUP_CONTROL copy = original;
  // 0xFFFF does not fit in one byte, so the value checked at the end also shows that options are
  // written at full width.
  const QuestionOption options[] = {{11, 4}, {12, 0xFFFF}};
  ASSERT_TRUE(SetConditionValue(copy, 2) && SetQuestionOffset(copy, 4) &&
              SetQuestionPrompt(copy, 77) && SetQuestionOptions(copy, options));

  EXPECT_TRUE(FindSpecialControlRecord(original).value().IsTemplate());
  EXPECT_EQ(GetControlStorage(original).value().Offset, 0);
  EXPECT_EQ(FindSpecialControlRecord(copy).value().Value, 2);
  EXPECT_EQ(FindSpecialControlRecord(copy).value().Record->Type, SpecialType::BootOption);
  EXPECT_EQ(GetControlStorage(copy).value().Offset, 4);

  // The copy must own its rewritten opcodes: its prompt and options are read once the tables are
  // gone. The reference to the original is not used from here on.
  ReleaseDynamicTables();
  EXPECT_EQ(GetPromptStringId(copy.Question), 77);
  const auto collected = CollectQuestionOptions(copy);
  ASSERT_EQ(collected->Items.size(), 2);
  EXPECT_EQ(collected->Items[1].Value, 0xFFFF);
}

}  // namespace
