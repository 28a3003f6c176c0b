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
