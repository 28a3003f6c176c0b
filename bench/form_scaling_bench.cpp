// How the cost of the tables and of their conditions grows with the number of questions.

#include <benchmark/benchmark.h>

#include "engine/forms/form_sets.h"
#include "engine/questions/conditions.h"
#include "engine/tables/setup_data.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/board_data.h"
#include "platform/variable.h"
#include "tests/firmware/machine.h"
#include "tests/support/ifr_builder.h"

namespace {

constexpr uint16_t kStore = 1;
constexpr uint16_t kForms = 5;

// The worst case for a walk and for a search: one condition spans each whole form, and each
// question depends on one at the other end of the form set.
void PublishQuestions(uint16_t count) {
  // One machine for all runs, since the engine keeps the protocols that it has located.
  static firmware::Machine machine;
  for (EFI_HII_HANDLE earlier : machine.Hii.Lists()) machine.Hii.Remove(earlier);

  IfrBuilder ifr;
  ifr.OpenFormSet().Add(EFI_IFR_VARSTORE_EFI_OP, kStore, IfrBuilder::kGuid, kStoredRuntime, count,
                        std::to_array("Many"));
  for (uint16_t form = 1, id = 1; form <= kForms; ++form) {
    ifr.OpenForm(form).Open(EFI_IFR_GRAY_OUT_IF_OP).Add(EFI_IFR_EQ_ID_VAL_OP, count, uint16_t{1});
    for (; id <= count / kForms * form; ++id) {
      ifr.Open(EFI_IFR_SUPPRESS_IF_OP);
      ifr.Add(EFI_IFR_EQ_ID_VAL_OP, static_cast<uint16_t>(count + 1 - id), uint16_t{1});
      ifr.Checkbox(id, kStore, id - 1).End();
    }
    ifr.End().End();
  }
  machine.Hii.Add(ifr.End().PackageList());
  machine.Variables.Set(u"Many", IfrBuilder::kGuid, firmware::Bytes(count));
  ParseSetupDataHeader(forms::board::kSetupData);
}

void BuildTables(benchmark::State& state) {
  PublishQuestions(state.range());
  for (auto iteration : state) {
    if (EFI_ERROR(BuildDynamicFormSetTable())) state.SkipWithError("the build failed");
  }
  ReleaseDynamicTables();
}

void EvaluateConditions(benchmark::State& state) {
  PublishQuestions(state.range());
  BuildDynamicFormSetTable();
  LoadVariableCache();
  for (auto iteration : state) {
    for (const SETUP_PAGE* page : GetPages()) {
      for (const SETUP_CONTROL* control : page->Controls) {
        benchmark::DoNotOptimize(EvaluateControlState(*control));
      }
    }
  }
  ReleaseDynamicTables();
}

BENCHMARK(BuildTables)->Arg(500)->Arg(5000);
BENCHMARK(EvaluateConditions)->Arg(500)->Arg(5000);

}  // namespace
