/*
 * Follows values between questions, the variable cache and the stores behind it. Most tests set
 * values in the cache, save or reload the page on show, and then compare the cache with
 * Driver->Stored, what the driver holds, and Driver->Routed, the strings it was sent. Others
 * decode configuration answers directly, or use the board's forms, whose values live in firmware
 * variables.
 */
#include "engine/questions/config_access.h"
#include "engine/questions/page_values.h"
#include "forms/board_data.h"
#include "post/boot/save.h"
#include "tests/host/forms/forms_test.h"

namespace {

using namespace forms::gadget::question;
using StorageTest = GadgetTest;

TEST_F(StorageTest, NamedValuesAreNumbersOrTextsByTheirQuestion) {
  EXPECT_EQ(Value(kNamedLevel), 0x0102);
  EXPECT_EQ(Value(kNamedEve), 7);
  EXPECT_EQ(GetControlText(Question(kNamedTag)).view(), u"AB");

  Set(kNamedLevel, 0xA0B);
  SetControlText(Question(kNamedTag), u"xyz");
  EXPECT_EQ(SavePageValues(gPresentation.Shown), EFI_SUCCESS);
  // A number is sent as hex digits in the question's width, 0xA0B as 0A0B. A text is sent as four
  // digits for each character, so "xyz" gives 0078, 0079 and 007a.
  EXPECT_THAT(Driver->Routed, testing::IsSupersetOf({u"Level=0A0B&", u"Tag=00780079007a&"}));
}

TEST_F(StorageTest, QuestionsWithoutAStoreKeepTheirOwnValuesAndWriteNothing) {
  Set(kLooseA, 0xAAAA);
  EXPECT_EQ(Value(kLooseB), 0);
  Set(kLooseB, 0xBBBB);
  EXPECT_EQ(Value(kLooseA), 0xAAAA);
  EXPECT_THAT(CachedVariable(0), IsEmpty());

  // Updating the package rebuilds the form set. The questions' private variables must be found
  // again and not added anew, or the count would grow and the edited value be lost.
  const size_t variables = GetSetupVariables().size();
  Hii.Update(Driver->Handle, forms::gadget::kPackageList);
  ApplyPendingFormSetChanges();
  EXPECT_EQ(GetSetupVariables().size(), variables);
  EXPECT_EQ(Value(kLooseA), 0xAAAA);
}

TEST_F(StorageTest, AnswersAreDecodedByTheirOwnOffsetsAndBounded) {
  const std::u16string header = u"GUID=00&NAME=00&PATH=00";
  // Asks for the two bytes at offset 2. The question's variable decides whether the answer is read
  // as blocks or by name.
  const auto decode = [&](uint16_t id, const std::u16string& answer) -> std::optional<uint16_t> {
    uint16_t value = 0;
    const SETUP_VARIABLE& variable = *GetSetupVariable(Question(id).VariableIndex);
    if (!DecodeConfigResponse(answer, variable, 2, MutableBytesOf(value))) return std::nullopt;
    return value;
  };
  // A block's value is one number with its highest byte first. In ffff1234eeee, from offset 0,
  // eeee fills bytes 0 and 1 and 1234 bytes 2 and 3. Two one-byte blocks can make up the field
  // together, short values are filled with zeros, and what follows a second header, the
  // alternative configuration, is not read.
  const std::pair<std::u16string, std::optional<uint16_t>> blocks[] = {
      {u"&OFFSET=2&WIDTH=2&VALUE=1234", 0x1234},
      {u"&OFFSET=0&WIDTH=6&VALUE=ffff1234eeee", 0x1234},
      {u"&OFFSET=3&WIDTH=1&VALUE=12&OFFSET=2&WIDTH=1&VALUE=34", 0x1234},
      {u"&OFFSET=2&WIDTH=2&VALUE=7", 7},
      {u"&OFFSET=2&WIDTH=2&VALUE=1&" + header + u"&ALTCFG=0&OFFSET=2&WIDTH=2&VALUE=2", 1},
      {u"&OFFSET=8&WIDTH=2&VALUE=1234", std::nullopt},
      {u"&OFFSET=2&WIDTH=2", std::nullopt},
  };
  for (const auto& [answer, value] : blocks) {
    EXPECT_EQ(decode(kGadgetSpeed, header + answer), value) << firmware::ToUtf8(answer);
  }
  // The same block without its header is refused.
  EXPECT_EQ(decode(kGadgetSpeed, blocks[0].first), std::nullopt);
  // The name has to match as a whole: neither LEve, which ends in it, nor Even, which begins with
  // it, may answer for Eve.
  EXPECT_EQ(decode(kNamedEve, header + u"&LEve=1&Even=2&Eve=3"), 3);
}

TEST_F(StorageTest, APageIsSavedAndReloadedWithThePagesBehindIt) {
  Set(kGadgetSpeed, 300);
  Set(kGadgetDeep, 9);
  EXPECT_EQ(SavePageValues(gPresentation.Shown), EFI_SUCCESS);
  EXPECT_EQ(uint16_t{Driver->Stored.Speed}, 300);
  EXPECT_EQ(Driver->Stored.Deep, 9);

  Driver->Routed.clear();
  Set(kGadgetDeep, 1);
  // The hidden page does not lead to this question, so reloading it succeeds and leaves the edit
  // alone.
  EXPECT_EQ(ReloadPageValues(Page(Driver->Handle, forms::gadget::form::kHidden).PageId), 0);
  EXPECT_EQ(Value(kGadgetDeep), 1);
  EXPECT_EQ(ReloadPageValues(gPresentation.Shown), EFI_SUCCESS);
  EXPECT_EQ(Value(kGadgetDeep), 9);
  // Reloading only reads; nothing may be sent to the driver.
  EXPECT_THAT(Driver->Routed, IsEmpty());

  Driver->RouteStatus = EFI_WRITE_PROTECTED;
  EXPECT_EQ(SavePageValues(gPresentation.Shown), EFI_WRITE_PROTECTED);
}

// As a driver whose form names its store otherwise than the driver does.
TEST_F(StorageTest, AStoreThatGivesNothingHearsTheEditAndADiscardForgetsIt) {
  // Counts the strings that carry the buffer from offset 0, as opposed to those for single fields.
  const auto wholeBuffers = [this] {
    return std::ranges::count_if(Driver->Routed, [](const std::u16string& routed) {
      return routed.starts_with(u"OFFSET=0&");
    });
  };
  Driver->ExtractStatus = Driver->RouteStatus = EFI_NOT_FOUND;
  Set(kGadgetSpeed, 300);
  EXPECT_EQ(SavePageValues(gPresentation.Shown), EFI_NOT_FOUND);
  EXPECT_EQ(wholeBuffers(), 1);

  // The store cannot be read, yet the reload succeeds by emptying the cache entry. With that the
  // edit is gone, and the save below finds nothing to send.
  EXPECT_EQ(ReloadPageValues(gPresentation.Shown), EFI_SUCCESS);
  EXPECT_THAT(CachedVariable(Question(kGadgetSpeed).VariableIndex), IsEmpty());
  Driver->Routed.clear();
  EXPECT_EQ(SaveChanges(), EFI_SUCCESS);
  EXPECT_THAT(Driver->Routed, IsEmpty());

  // A store that works again is read, and its fields alone are put back.
  Driver->ExtractStatus = Driver->RouteStatus = EFI_SUCCESS;
  Driver->Stored.Speed = 200;
  Set(kGadgetSpeed, 300);
  EXPECT_EQ(ReloadPageValues(gPresentation.Shown), EFI_SUCCESS);
  EXPECT_EQ(Value(kGadgetSpeed), 200);
}

TEST_F(StorageTest, SavingAPageSparesShortVariablesAndThoseWithTheirOwnSave) {
  using forms::board::Setup;
  const Bytes order{1, 0};
  Variables.Set(Setup::kName, Setup::kGuid, Bytes{0});
  Variables.Set(u"BootOrder", kGlobalVariableGuid, order);
  EFI_HII_HANDLE board = Publish(forms::board::kPackageList, 1).Handle;
  EnterSetup();
  // Both cache entries now differ from their stores, so a wrong write would show: BootOrder would
  // turn to 0xFF bytes, and Setup would grow past the one byte it has.
  std::ranges::fill(CachedVariable(kBootOrderVariable), 0xFF);
  WriteCacheEntry(gVariableCache, Setup::kVariableIndex, 1, Bytes(sizeof(Setup) - 1, 1));

  EXPECT_EQ(SavePageValues(Page(board, 10001).PageId), EFI_SUCCESS);
  EXPECT_EQ(Variables.Data(Setup::kName, Setup::kGuid).size(), 1);
  EXPECT_EQ(Variables.Data(u"BootOrder", kGlobalVariableGuid), order);
}

TEST_F(StorageTest, ImpossibleFieldsOfADateKeepTheirValues) {
  const SETUP_CONTROL& day = Question(kGadgetDay);
  const auto write = [&](uint8_t month, uint8_t date) {
    EXPECT_EQ(WriteDateTimeValue(day, {.Year = 2031, .Month = month, .Day = date}), EFI_SUCCESS);
    EFI_TIME read{};
    ReadDateTimeValue(day, read);
    return std::tuple<int, int, int>{read.Year, read.Month, read.Day};
  };
  EXPECT_EQ(write(5, 31), std::tuple(2031, 5, 31));
  // There is no month 13, so May stays, while the valid day 2 is taken: each field is judged by
  // itself.
  EXPECT_EQ(write(13, 2), std::tuple(2031, 5, 2));
  Set(kGadgetDay, 0xFFFFFFFF);
  // With all bits set, the old month and day are impossible too, so there is nothing to keep and
  // both fall back to 1.
  EXPECT_EQ(write(13, 32), std::tuple(2031, 1, 1));
}

TEST_F(StorageTest, AResetButtonLoadsOneStoreOfDefaultsOnItsPage) {
  Set(kGadgetSpeed, 300);
  // The control passed in only selects the page. Speed is not reset with it and keeps its edited
  // 300.
  EXPECT_EQ(LoadPageDefaultsById(Question(kGadgetDeep), 0), EFI_SUCCESS);
  EXPECT_EQ(Value(kGadgetDeep), 2 + 3 * 4);
  EXPECT_EQ(Value(kGadgetSpeed), 300);
  EXPECT_EQ(LoadPageDefaultsById(Question(kGadgetSpeed), EFI_HII_DEFAULT_CLASS_MANUFACTURING), 0);
  EXPECT_EQ(Value(kGadgetSpeed), 900);
}

}  // namespace
