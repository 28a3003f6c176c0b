#include "engine/hook.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/password_encoding.h"

namespace {

std::string gCalls;

template <char Name, int Answer = 0>
int Note() {
  gCalls += Name;
  return Answer;
}

int Doubled(int value) { return value *= 2; }
int Negated(int value) { return -value; }

TEST(Hook, ARowRunsInOrderAndInPlaceOfTheDefault) {
  RunHook(Hook<void()>{Default<Note<'d'>>{}, HookRow<Note<'a'>, Note<'b'>>{}});
  EXPECT_EQ(std::exchange(gCalls, ""), "ab");
  RunHook(Hook<void()>{Default<Note<'d'>>{}, HookRow<>{}});
  EXPECT_EQ(std::exchange(gCalls, ""), "");
  RunHook(Hook<void()>{Default<Note<'d'>>{}});
  EXPECT_EQ(gCalls, "d");
}

TEST(Hook, TheLastFunctionAnswersAndSeesTheCallersArgument) {
  EXPECT_EQ(RunHook(Hook<int(int)>{HookRow<Doubled, Negated>{}}, 4), -4);
  EXPECT_EQ(RunHook(Hook<int(int)>{HookRow<>{}}, 4), 0);
}

template <char Name, EFI_STATUS Answer>
EFI_STATUS Step(std::span<char16_t> field) {
  gCalls += Name;
  if (EFI_ERROR(Answer)) std::ranges::fill(field, u'\0');
  return Answer;
}

// A later function must not report success for the work of one that failed: it would store what
// the failure left behind.
TEST(Hook, AStatusRowStopsAtTheFirstFailure) {
  std::u16string field = u"text";
  using Encoding = Hook<EFI_STATUS(std::span<char16_t>)>;
  EXPECT_EQ(RunHookUntilError(Encoding{HookRow<Step<'a', EFI_SUCCESS>, Step<'b', EFI_DEVICE_ERROR>,
                                               Step<'c', EFI_SUCCESS>>{}},
                              field),
            EFI_DEVICE_ERROR);
  EXPECT_EQ(std::exchange(gCalls, ""), "ab");
  EXPECT_EQ(
      RunHookUntilError(Encoding{HookRow<Step<'a', EFI_SUCCESS>, Step<'c', EFI_SUCCESS>>{}}, field),
      EFI_SUCCESS);
  EXPECT_EQ(std::exchange(gCalls, ""), "ac");
  EXPECT_EQ(RunHookUntilError(Encoding{HookRow<>{}}, field), EFI_SUCCESS);
}

TEST(Hook, OneYesDoesNotStopTheOthers) {
  EXPECT_TRUE(RunHookForAny(Hook<bool()>{HookRow<Note<'a', 1>, Note<'b', 0>>{}}));
  EXPECT_EQ(gCalls, "ab");
  EXPECT_FALSE(RunHookForAny(Hook<bool()>{HookRow<Note<'a', 0>>{}}));
}

// A change here would lock out every user whose password earlier firmware stored.
TEST(PasswordEncoding, RecognisesTheFormOfEarlierFirmware) {
  std::u16string password{u"aZ1\0", 4};
  ScrambleOldPassword(password);
  EXPECT_EQ(password, u"\x6B74\xD630\x41AE\xACD4");
}

}  // namespace
