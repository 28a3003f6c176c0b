/*
 * Checks what conditions do to controls, options and messages as the values they read change. The
 * tests write values into the cache through Set or SetControlText and then evaluate, with no step
 * in between to announce the change. Evaluating can itself write to the cache, because the read
 * and write expressions of a question run along with its state.
 */
#include "engine/questions/options.h"
#include "engine/state.h"
#include "tests/host/forms/forms_test.h"

namespace {

using namespace forms::gadget::question;
using enum ControlState;
using ConditionTest = GadgetTest;

TEST_F(ConditionTest, OnlyTheConditionsAroundAControlGovernIt) {
  // With neither, "gray", "hide" and both checked.
  const std::pair<uint16_t, std::array<ControlState, 4>> cases[] = {
      {kGrayInHide, {Normal, GrayedOut, Suppressed, Suppressed}},
      {kHideInGray, {Normal, GrayedOut, Suppressed, Suppressed}},
      {kAfterClosedGray, {Normal, Normal, Suppressed, Suppressed}},
      {kAfterClosedHide, {Normal, GrayedOut, Normal, GrayedOut}},
      {kInSubtitle, {Normal, GrayedOut, Normal, GrayedOut}},
      {kPlain, {Normal, Normal, Normal, Normal}},
      {kInHiddenForm, {Normal, Normal, Suppressed, Suppressed}},
      {kInGrayedForm, {Normal, GrayedOut, Normal, GrayedOut}},
  };
  // Bit 0 of the setting is "gray" and bit 1 is "hide", so setting 2 means hide alone and picks
  // the third state of each row.
  for (size_t setting = 0; setting < 4; ++setting) {
    Set(kGadgetGray, setting % 2);
    Set(kGadgetHide, setting / 2);
    const size_t allocations = Pool.Failures.Count();
    for (const auto& [id, states] : cases) {
      EXPECT_EQ(EvaluateControlState(Question(id)), states[setting]) << id << " at " << setting;
    }
    // Evaluating a state must not allocate, whatever the settings.
    EXPECT_EQ(Pool.Failures.Count(), allocations);
  }
}

TEST_F(ConditionTest, AnAccessFieldReplacesTheConditions) {
  // With "hide" checked the conditions alone would suppress this control. The access field
  // overrides them: full access gives Normal for all three fields, and only restricted access
  // tells them apart.
  Set(kGadgetHide, 1);
  SETUP_CONTROL control = Question(kGrayInHide);
  for (const auto& [field, restricted] : {std::pair{1U, Normal}, {2, GrayedOut}, {3, Suppressed}}) {
    control.Flags = field << kControlAccessShift;
    gAccessLevel = AccessLevel::Full;
    EXPECT_EQ(EvaluateControlState(control), Normal);
    gAccessLevel = AccessLevel::Restricted;
    EXPECT_EQ(EvaluateControlState(control), restricted);
  }
}

TEST_F(ConditionTest, SuppressedOptionsAreLeftOut) {
  const auto values = [this](uint16_t id) {
    std::vector<uint64_t> found;
    const auto options = CollectQuestionOptions(Question(id));
    for (const QuestionOption& option : options->Items) found.push_back(option.Value);
    return found;
  };
  EXPECT_THAT(values(kGadgetSpeed), ElementsAre(1, 300, 900));
  Set(kGadgetHide, 1);
  // The option 300 stands under the "hide" condition, so it goes while its neighbours keep their
  // order.
  EXPECT_THAT(values(kGadgetSpeed), ElementsAre(1, 900));
  EXPECT_THAT(values(kGadgetHide), ElementsAre(0, 1));
}

TEST_F(ConditionTest, ChecksShowTheirMessages) {
  const SETUP_PAGE& page = *GetPageByIndex(gPresentation.Shown);
  const auto objections = [&](std::u16string_view label) {
    SetControlText(Question(kGadgetLabel), label);
    return std::pair{CheckInconsistentConditions(page), CheckNoSubmitConditions()};
  };
  // An empty label passes both checks, "x" is only too short, and "no" is only forbidden at
  // submit. Each objection shows one message, so two are recorded in all.
  EXPECT_EQ(objections(u""), std::pair(false, false));
  EXPECT_EQ(objections(u"x"), std::pair(true, false));
  EXPECT_EQ(objections(u"no"), std::pair(false, true));
  EXPECT_EQ(objections(u"yes"), std::pair(false, false));
  EXPECT_THAT(gPresentation.Messages,
              ElementsAre(u"Inconsistency error: Too short.", u"Submit error: Not that."));
}

TEST_F(ConditionTest, ReadAndWriteExpressionsRunWithTheState) {
  Set(kGadgetSpeed, 300);
  EvaluateControlState(Question(kMapped));
  // The map turns 300 into 20, and the write expression then stores 20 % 7 = 6 in the other
  // question.
  EXPECT_EQ(Value(kMapped), 20);
  EXPECT_EQ(Value(kGadgetDeep), 20 % 7);

  Set(kGadgetSpeed, 900);  // Which the map does not list.
  EvaluateControlState(Question(kMapped));
  // A value without a match leaves the earlier result in place.
  EXPECT_EQ(Value(kMapped), 20);
}

}  // namespace
