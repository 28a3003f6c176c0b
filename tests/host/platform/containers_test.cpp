// Vector, the owned strings and counted references.
#include <gmock/gmock.h>

#include "platform/ref.h"
#include "platform/text.h"
#include "platform/vector.h"
#include "tests/support/firmware_test.h"

namespace {

using ContainersTest = FirmwareTest;

TEST_F(ContainersTest, AVectorOfOwnersKeepsItsOrderAndFreesThemAll) {
  const LeakCheck leaks;
  Vector<AsciiString> words;
  for (const char* word : {"b", "drop", "c", "drop", "e"})
    ASSERT_TRUE(words.Append(AsciiString::Copy(word)));
  ASSERT_TRUE(words.Insert(0, AsciiString::Copy("a")));
  words.RemoveIf([](const AsciiString& word) { return word == "drop"; });
  ASSERT_TRUE(words.Insert(3, AsciiString::Copy("d")));
  EXPECT_EQ(words.RemoveAt(1).view(), "b");

  std::string joined;
  for (const AsciiString& word : words) joined += word.view();
  EXPECT_EQ(joined, "acde");
}

TEST_F(ContainersTest, AVectorThatCannotGrowStaysAsItWas) {
  const int start[] = {1, 2, 3};
  const int more[] = {4, 5};
  Vector<int> numbers;
  ASSERT_TRUE(numbers.Assign(start));
  EXPECT_FALSE(numbers.Resize(SIZE_MAX / sizeof(int) + 2));

  Pool.Failures.FailFrom(1);
  EXPECT_FALSE(numbers.Append(4));
  EXPECT_FALSE(numbers.Insert(0, 0));
  EXPECT_FALSE(numbers.AppendAll(more));
  EXPECT_FALSE(numbers.Assign(more));
  EXPECT_FALSE(numbers.Resize(10));
  EXPECT_THAT(std::vector(numbers.begin(), numbers.end()), testing::ElementsAreArray(start));
}

TEST_F(ContainersTest, AppendingToAVectorTakesFewAllocationsEvenForItsOwnItems) {
  Vector<int> numbers;
  ASSERT_TRUE(numbers.Append(7));
  for (int count = 1; count < 10'000; ++count) ASSERT_TRUE(numbers.Append(numbers.front()));
  EXPECT_EQ(numbers.back(), 7);
  EXPECT_LT(Pool.Failures.Count(), 20U);
}

TEST_F(ContainersTest, AStringStaysTerminatedAndWipesWhatIsCutOff) {
  WideString text = WideString::Copy(u"user:secret");
  text.Truncate(4);
  EXPECT_FALSE(Pool.Holds(AsBytes(std::u16string_view{u"secret"})));
  ASSERT_TRUE(text.Append(u"s"));
  EXPECT_EQ(std::u16string_view{text.c_str()}, u"users");

  Pool.Failures.FailNth(1);
  EXPECT_FALSE(text.Append(u" and a tail that needs more room"));
  EXPECT_EQ(std::u16string_view{text.c_str()}, u"users");
}

TEST_F(ContainersTest, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseUnsigned("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseUnsigned(u"fF", 16), 0xFFU);
  for (const char* bad : {"", "18446744073709551616", "12a", "-1", " 1"})
    EXPECT_FALSE(ParseUnsigned(bad)) << bad;
}

struct Shared : RefCounted, WeakTarget {};

TEST_F(ContainersTest, WeakReferencesClearWhenTheLastOwnerLetsGo) {
  const LeakCheck leaks;
  Ref<Shared> first = MakeRef<Shared>();
  Ref<Shared> second = first;
  const WeakRef<Shared> early = first.get();
  std::optional<WeakRef<Shared>> middle = early;
  const WeakRef<Shared> late = *middle;
  middle.reset();

  first = nullptr;
  EXPECT_TRUE(early == second.get() && late == second.get());
  second = nullptr;
  EXPECT_FALSE(early || late);
}

}  // namespace
