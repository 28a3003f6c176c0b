/*
 * Checks the setup data blob at both ends: how it is read in and how its variables are handed on.
 * One test damages the board's blob in one place at a time and expects the parser to refuse it
 * while the pages already loaded stay. The other reads the published variable list as a foreign
 * driver would, by offsets alone.
 */
#include "engine/tables/setup_data.h"

#include "engine/tables/setup_data_format.h"
#include "forms/board_data.h"
#include "tests/host/forms/forms_test.h"

namespace {

using SetupDataTest = FormsTest;

TEST_F(SetupDataTest, DamageIsRefusedAndLeavesTheTablesAlone) {
  const ByteSpan blob = forms::board::kSetupData;
  const auto word = [blob](size_t position) { return *ReadAt<uint32_t>(blob, position); };
  const auto header = *ReadAt<SETUP_DATA_HEADER>(blob, 0);
  // The page list is a count followed by one 32-bit offset for each page, so page 1 is the third
  // word. That offset counts from the start of the blob, while those of controls and variables
  // below count from their own areas.
  const size_t page = word(header.PageList + 2 * sizeof(uint32_t));  // Page 1.
  const size_t control = header.ControlArea + word(page + sizeof(PAGE_RECORD));
  const size_t variable = header.VariableList + word(header.VariableList + sizeof(uint32_t));

  // Numbers are stored low byte first: {6, 0x10} is type 0x1006, which would pass for type 6 if
  // only its low twelve bits were looked at.
  const std::tuple<const char*, size_t, Bytes> cases[] = {
      {"list outside", offsetof(SETUP_DATA_HEADER, FormSetList), Bytes(4, 0xFF)},
      {"sizes end before they begin", offsetof(SETUP_DATA_HEADER, PackageSizes), Bytes(4, 0xFF)},
      {"count", header.VariableList, Bytes(4, 0xFF)},
      {"no pages", header.PageList, Bytes(4, 0)},
      {"page id", page + offsetof(PAGE_RECORD, PageId), {2}},
      {"own parent", page + offsetof(PAGE_RECORD, ParentPageId), {1}},
      {"form set", page + offsetof(PAGE_RECORD, FormSetIndex), {0xFF}},
      {"control count", page + offsetof(PAGE_RECORD, ControlCount), Bytes(3, 0xFF)},
      {"control outside", page + sizeof(PAGE_RECORD), Bytes(4, 0xFF)},
      {"variable", control + offsetof(CONTROL_RECORD, VariableIndex), {0xFF, 0xFF}},
      {"destination", control + offsetof(CONTROL_RECORD, DestinationPage), {0xFF, 0x7F}},
      {"unknown type", control + offsetof(CONTROL_RECORD, Type), {7, 0}},
      {"type past twelve bits", control + offsetof(CONTROL_RECORD, Type), {6, 0x10}},
      {"defaults outside", control + offsetof(CONTROL_RECORD, Width), {0xFF, 0xFF}},
      {"endless name", variable + offsetof(SETUP_VARIABLE, Name), Bytes(80, 'n')},
  };
  const size_t pages = GetPages().size();
  for (const auto& [fault, position, bytes] : cases) {
    // A fresh copy for every case, so that a refusal can only come from the one fault named.
    Bytes damaged = firmware::ToBytes(blob);
    std::ranges::copy(bytes, &damaged[position]);
    EXPECT_EQ(ParseSetupDataHeader(damaged), EFI_COMPROMISED_DATA) << fault;
    EXPECT_EQ(GetPages().size(), pages) << fault;
  }
}

TEST_F(SetupDataTest, OtherDriversGetTheVariablesAsAnOffsetList) {
  const auto* list = static_cast<const uint32_t*>(PublishVariableList());
  ASSERT_EQ(list[0], GetSetupVariables().size());
  // Word 0 is the count and word 1 + index the record's offset in bytes from the start of the
  // list, hence the cast before adding.
  const auto* record = reinterpret_cast<const SETUP_VARIABLE*>(
      reinterpret_cast<const uint8_t*>(list) + list[1 + kBootOrderVariable]);
  EXPECT_EQ(record->NameView(), u"BootOrder");
}

}  // namespace
