/*
 * Follows the page tables while form sets arrive, change and leave. The tests alter the HII
 * database through Hii or Publish, and the tables catch up when ApplyPendingFormSetChanges runs or
 * when EnterSetup builds them again. In between, the old pages stay in use. References and
 * pointers to pages or controls can therefore go stale at a pass, so most tests note ids before it
 * and look the pages up again after it.
 */
#include "engine/forms/export.h"
#include "engine/hii/strings.h"
#include "engine/questions/conditions.h"
#include "engine/tables/setup_data.h"
#include "forms/board_data.h"
#include "forms/gadget_update_data.h"
#include "forms/sampler_data.h"
#include "platform/variable.h"
#include "tests/host/forms/forms_test.h"
#include "tests/support/ifr_builder.h"

namespace {

namespace form = forms::gadget::form;
namespace question = forms::gadget::question;
namespace update = forms::gadget_update;

constexpr uint16_t kAdvancedForm = 10010;

using FormSetsTest = GadgetTest;

TEST_F(FormSetsTest, AFormSetThatArrivesIsListedWithItsDriversValues) {
  gAddedFormSetParentPage = 3;
  FormDriver& second = Publish(forms::gadget::kPackageList, 6);
  second.Stored.Speed = 900;
  ApplyPendingFormSetChanges();

  const SETUP_PAGE& top = Page(second.Handle, form::kMain);
  EXPECT_EQ(DynamicPageCount(), 2);
  // Index 0 belongs to the fixture's own driver, so the new form set comes second.
  EXPECT_EQ(FindAddedFormSet(1), &top);
  EXPECT_EQ(top.ParentPageId, 3);
  // The fixture's short Question looks only at its own driver, hence the call with a handle. The
  // two drivers publish the same forms but must keep separate values: 900 here and 1 there.
  EXPECT_EQ(GetControlNumber(FormsTest::Question(second.Handle, question::kGadgetSpeed)), 900);
  EXPECT_EQ(Value(question::kGadgetSpeed), 1);
}

TEST_F(FormSetsTest, AFormSetReplacedInsideACallbackChangesAtTheNextPass) {
  // Both are taken before the update: the page id must survive it, and the page count is the id
  // that the first added page will get.
  const uint16_t deep = Page(Driver->Handle, form::kDeep).PageId;
  const size_t pages = GetPages().size();
  gPresentation.Shown = deep;
  Set(question::kGadgetHide, 1);
  Driver->OnCall = [this](const FormDriver::Call&) {
    Hii.Update(Driver->Handle, update::kPackageList);
    // The pass is asked for while the callback is still running, so it must put the change off;
    // that nothing has been dropped by the end of the edit shows it.
    ApplyPendingFormSetChanges();
    return EFI_SUCCESS;
  };
  EXPECT_EQ(Edit(question::kGadgetSpeed, 300), EFI_SUCCESS);
  EXPECT_THAT(gPresentation.Dropped, IsEmpty());

  ApplyPendingFormSetChanges();
  // All five old pages are dropped, but a form that is still there keeps its page id, so the
  // display can stay where it was. The new form goes to the end of the table, and the value 1 set
  // before the update is carried over.
  EXPECT_EQ(gPresentation.Dropped.size(), 5);
  EXPECT_EQ(gPresentation.Shown, deep);
  EXPECT_EQ(Page(Driver->Handle, form::kDeep).PageId, deep);
  EXPECT_EQ(Page(Driver->Handle, update::form::kNew).PageId, pages);
  EXPECT_EQ(Page(Driver->Handle, form::kMain).Controls[1]->DestinationPage, pages);
  EXPECT_EQ(FindPageByHandleAndFormId(Driver->Handle, form::kDeeper), nullptr);
  EXPECT_EQ(Value(update::question::kGadgetHide), 1);
  EXPECT_EQ(DynamicPageCount(), 1);
}

TEST_F(FormSetsTest, RepeatedUpdatesTakeNoMoreMemory) {
  const auto updateForms = [this] {
    Hii.Update(Driver->Handle, forms::gadget::kPackageList);
    ApplyPendingFormSetChanges();
  };
  // The first update may allocate what stays for good. Only the second is measured, and it must
  // give back all it takes.
  updateForms();
  const LeakCheck check;
  updateForms();
}

TEST_F(FormSetsTest, RemovingTheShownFormSetMovesTheDisplayAndEndsItsRefreshes) {
  gAddedFormSetParentPage = 3;
  // The pointer is used again after the removal, so the control's memory has to outlive its form
  // set. A null handle then marks it as no longer in use.
  const SETUP_CONTROL* kept = &Question(question::kGadgetReading);
  const uint32_t variable = kept->VariableIndex;
  Hii.Remove(Driver->Handle);
  ApplyPendingFormSetChanges();
  // The group is signalled after the form set has gone, and the driver must hear nothing of it.
  Events.SignalGroup(forms::gadget::kRefreshGroup);
  ApplyPendingFormSetChanges();

  EXPECT_EQ(gPresentation.Shown, 3);
  EXPECT_EQ(DynamicPageCount(), 0);
  EXPECT_EQ(FindAddedFormSet(0), nullptr);
  EXPECT_EQ(kept->HiiHandle, nullptr);
  EXPECT_TRUE(GetSetupVariable(variable)->Has(kVariableNeverWritten));
  EXPECT_THAT(Driver->Actions, IsEmpty());
}

TEST_F(FormSetsTest, TheTablesEndAsTheDatabaseDoes) {
  // Several changes are queued before a single pass, which must go by what the database holds at
  // the end: one form set came and went, one changed right after it came, and one can no longer be
  // parsed.
  EFI_HII_HANDLE passing = Hii.Add(forms::sampler::kPackageList);
  Hii.Remove(passing);
  EFI_HII_HANDLE updated = Hii.Add(forms::gadget::kPackageList);
  Hii.Update(updated, update::kPackageList);
  Hii.Update(Driver->Handle, IfrBuilder{}.OpenFormSet().PackageList());  // Its scope is left open.
  ApplyPendingFormSetChanges();

  EXPECT_FALSE(GetFormSetTitleByHandle(passing));
  EXPECT_FALSE(GetFormSetTitleByHandle(Driver->Handle));
  EXPECT_NE(FindPageByHandleAndFormId(updated, update::form::kNew), nullptr);
  // The count of 1 is the updated form set alone; the one that cannot be parsed has lost its page.
  EXPECT_EQ(DynamicPageCount(), 1);

  // Readable forms bring the same handle back, with the value 1 that its driver stores.
  Hii.Update(Driver->Handle, forms::gadget::kPackageList);
  ApplyPendingFormSetChanges();
  EXPECT_EQ(DynamicPageCount(), 2);
  EXPECT_EQ(Value(question::kGadgetSpeed), 1);
}

TEST_F(FormSetsTest, LinksFindOtherFormSetsWhenThoseArrive) {
  Hii.Update(Driver->Handle, update::kPackageList);
  ApplyPendingFormSetChanges();
  const uint16_t own = Page(Driver->Handle, update::form::kNew).PageId;
  // A link whose target is not there leads to its own page.
  EXPECT_EQ(Question(update::question::kToDevice).DestinationPage, own);

  EFI_HII_HANDLE sampler = Publish(forms::sampler::kPackageList, 6).Handle;
  ApplyPendingFormSetChanges();
  // Once the sampler has arrived, both links point into it, and the page reached takes the linking
  // page as its parent. The third link finds no target and still leads to its own page.
  EXPECT_EQ(Question(update::question::kToSampler).DestinationPage, Page(sampler, 2).PageId);
  EXPECT_EQ(Page(sampler, 2).ParentPageId, own);
  EXPECT_EQ(Question(update::question::kToDevice).DestinationPage, Page(sampler, 1).PageId);
  EXPECT_EQ(Question(update::question::kToNowhere).DestinationPage, own);
}

TEST_F(FormSetsTest, AConditionFindsAQuestionByItsDevicePathWithoutAllocating) {
  Hii.Update(Driver->Handle, update::kPackageList);
  const EFI_HII_HANDLE sampler = Publish(forms::sampler::kPackageList, 6).Handle;
  ApplyPendingFormSetChanges();
  const SETUP_CONTROL& link = Question(update::question::kByDevicePath);
  const SETUP_CONTROL& enabled =
      FormsTest::Question(sampler, forms::sampler::question::kSamplerEnabled);
  // The question belongs to another form set and decides the state of the link: 1 suppresses it
  // and 0 shows it. Only the second evaluation is counted, so the first may still allocate.
  ASSERT_EQ(SetControlNumber(enabled, 1), EFI_SUCCESS);
  EXPECT_EQ(EvaluateControlState(link), ControlState::Suppressed);

  ASSERT_EQ(SetControlNumber(enabled, 0), EFI_SUCCESS);
  const size_t allocations = Pool.Failures.Count();
  EXPECT_EQ(EvaluateControlState(link), ControlState::Normal);
  EXPECT_EQ(Pool.Failures.Count(), allocations) << "as at every repaint";
}

// An id that two forms of one form set use names the page's own question, else the first one.
TEST_F(FormSetsTest, AQuestionIdIsLookedUpOnThePageFirst) {
  constexpr uint16_t kStore = 1;
  constexpr uint16_t kShared = 7;
  IfrBuilder ifr;
  ifr.OpenFormSet().Add(EFI_IFR_VARSTORE_EFI_OP, kStore, IfrBuilder::kGuid, kStoredRuntime,
                        uint16_t{4}, std::to_array("Ids"));
  // The ids are 7, 7 and 8. Form 3 has no question 7 of its own and so falls back to the one on
  // form 1, while id 9 is on no form and gives null.
  ifr.OpenForm(1).Checkbox(kShared, kStore, 0).End();
  ifr.OpenForm(2).Checkbox(kShared, kStore, 1).End();
  ifr.OpenForm(3).Checkbox(kShared + 1, kStore, 2).End();
  const EFI_HII_HANDLE handle = Publish(ifr.End().PackageList(), 6).Handle;
  EnterSetup();

  SETUP_CONTROL* const first = Page(handle, 1).Controls[0];
  EXPECT_EQ(FindQuestion(Page(handle, 1).PageId, kShared), first);
  EXPECT_EQ(FindQuestion(Page(handle, 2).PageId, kShared), Page(handle, 2).Controls[0]);
  EXPECT_EQ(FindQuestion(Page(handle, 3).PageId, kShared), first);
  EXPECT_EQ(FindQuestion(Page(handle, 3).PageId, kShared + 2), nullptr);
}

TEST_F(FormSetsTest, AChangedBoardFormSetIsParsedIntoItsOwnPages) {
  EFI_HII_HANDLE board = Publish(forms::board::kPackageList, 1).Handle;
  EnterSetup();
  const uint16_t advanced = Page(board, kAdvancedForm).PageId;
  const size_t pages = GetPages().size();
  EXPECT_EQ(DynamicPageCount(), 1);

  Ref<IfrPackage> package;
  ExportFormPackage(board, package);
  Bytes opcodes = firmware::ToBytes(package->First().BytesWithScope());
  // Puts a harmless two-byte TRUE opcode in front of the final END, so the package differs from
  // the published one but has the same forms.
  opcodes.insert(opcodes.end() - sizeof(EFI_IFR_OP_HEADER), {EFI_IFR_TRUE_OP, 2});
  Hii.Update(board,
             firmware::BuildPackageList(kMainFormSetGuid,
                                        {firmware::BuildPackage(EFI_HII_PACKAGE_FORMS, opcodes)}));
  EnterSetup();
  // The changed form set now counts as a dynamic one, yet the table has not grown: its forms went
  // back into the pages they had.
  EXPECT_EQ(DynamicPageCount(), 2);
  EXPECT_EQ(GetPages().size(), pages);
  EXPECT_EQ(Page(board, kAdvancedForm).PageId, advanced);
  EXPECT_EQ(Page(board, kAdvancedForm).ParentPageId, Page(board, 10001).PageId);
  EXPECT_EQ(Page(board, 10001).Flags, 0);
}

TEST_F(FormSetsTest, TheRootPageSetsItsLinksApart) {
  Publish(forms::board::kPackageList, 1);
  EnterSetup();
  std::string rows;
  for (const SETUP_CONTROL* row : GetPages()[kRootPage]->Controls) {
    rows += row->IsPageLink() ? 'L' : '-';
  }
  EXPECT_EQ(rows, "L-L-L-L-L-L-L--L-L-L");
}

TEST_F(FormSetsTest, ABuildThatRunsOutOfMemoryLeavesNothingBehind) {
  Publish(forms::sampler::kPackageList, 6);
  EnterSetup();
  // EnterSetup has filled the caches and tables. They are emptied first, so that each run builds
  // from nothing and is measured alone.
  gVariableCache.Clear();
  gStdDefaultCache.Clear();
  gMfgDefaultCache.Clear();
  ReleaseDynamicTables();

  FailEachAllocation([this] {
    const LeakCheck check;
    const EFI_STATUS status = BuildDynamicFormSetTable();
    // A build may fail only because of the allocation that was made to fail, and a failed one must
    // list no form set.
    EXPECT_TRUE(status == EFI_SUCCESS || Pool.Failures.Fired());
    EXPECT_EQ(FindAddedFormSet(1) != nullptr, status == EFI_SUCCESS);
    ReleaseDynamicTables();
    EXPECT_EQ(Hii.ListenerCount(), 0);
    // After the release only the variables from the setup data are left.
    EXPECT_EQ(GetSetupVariables().size(), GetSetupData().Variables.size());
  });
}

TEST_F(FormSetsTest, AnUpdateThatRunsOutOfMemoryLeavesAllOfAFormSetOrNone) {
  Hii.Update(Driver->Handle, update::kPackageList);
  // A run that succeeds uses the update up, so each failure needs a process of its own.
  FailEachAllocationInOwnProcess([this] {
    ApplyPendingFormSetChanges();
    const size_t pages = std::ranges::count(GetPages(), Driver->Handle, &SETUP_PAGE::HiiHandle);
    // None, the three new pages or the five old ones; any other number would be a mixture of the
    // two.
    EXPECT_THAT(pages, testing::AnyOf(0, 3, 5));
    if (pages == 3) EXPECT_NE(FindQuestion(gPresentation.Shown, 1), nullptr);
  });
}

}  // namespace
