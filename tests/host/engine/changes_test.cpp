/*
 * Checks how edits are saved, discarded and kept as a snapshot. The fixture stores a card's
 * settings, plugs the card in and opens setup. Edit then changes a question in the cache, and
 * Pending reads it back from there, so what is pending can be told from what NVRAM holds.
 * gChangesPending records that a reset is due.
 */
#include "engine/variables/changes.h"

#include "engine/hii/languages.h"
#include "engine/questions/page_values.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/variables/snapshot.h"
#include "tests/host/engine/engine_test.h"

namespace {

using Settings = forms::board::Setup;
using forms::board::UserDefaults;

class Changes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The card is stored before it is plugged in and setup opens, so the questions start from
    // these values and not from the defaults.
    StoreCard({.Lanes = 8, .Speed = 250, .Calibration = {1, 2}, .Channel = 11});
    PlugCard();
    OpenSetup();
  }

  static void Edit(std::u16string_view prompt, uint64_t value) {
    ASSERT_EQ(SetControlNumber(Control(prompt), value), EFI_SUCCESS);
  }

  static std::optional<uint64_t> Pending(std::u16string_view prompt) {
    return GetControlNumber(Control(prompt));
  }
};

TEST_F(Changes, OnlyWhatWasEditedAfterADiscardIsSaved) {
  Bytes setup = Variables.Data(Settings::kName, Settings::kGuid);
  Edit(u"Fast Boot", 1);
  Edit(u"Lanes", 2);
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  Edit(u"Wait After an Error", 0);
  Edit(u"Link Speed", 500);
  // Both pages are saved, yet the edits from before the discard must not come through: Lanes stays
  // 8 and Fast Boot keeps its stored value.
  SavePageValues(Control(u"Fast Boot").PageId);
  SavePageValues(Control(u"Link Speed").PageId);

  setup[offsetof(Settings, WaitOnError)] = 0;
  EXPECT_EQ(Variables.Data(Settings::kName, Settings::kGuid), setup);
  EXPECT_EQ(Variables.Data(Card::kName, Card::kGuid), ToBytes(BytesOf(Card{8, 500, {1, 2}, 11})));
}

TEST_F(Changes, ADiscardTakesAVariableThatWasNeverSavedBackToItsDefaults) {
  // With nothing stored, the discard has no value to go back to, so the link speed becomes the
  // form's default of 1000 and not the 250 from before.
  Variables.Erase(Card::kName, Card::kGuid);
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(Pending(u"Link Speed"), 1000);
}

TEST_F(Changes, ADiscardGoesBackToTheLanguageOfTheLastSave) {
  const auto choose = [](uint16_t position) {
    ASSERT_EQ(SetCachedValue(kLanguageVariable, 0, BytesOf(position)), EFI_SUCCESS);
  };
  choose(1);
  // A chosen language is in NVRAM at once, so the discard has to write the old one back as well as
  // correct the cache.
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(GetPlatformLangCached(true), "en-US");

  choose(2);
  Keyboard.Type(u'\r');
  ASSERT_TRUE(SaveConfiguration());
  choose(3);
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);
  EXPECT_EQ(GetPlatformLangCached(true), Languages()[2].Code.view());
  EXPECT_TRUE(gChangesPending) << "NVRAM has changed, so the reset is still due";
}

TEST_F(Changes, DecliningChangesNothing) {
  Edit(u"Lanes", 2);
  gChangesPending = true;
  // One Escape for each of the two questions that follow.
  Keyboard.Type(SCAN_ESC).Type(SCAN_ESC);
  EXPECT_EQ(DiscardChanges(true), EFI_ABORTED);
  EXPECT_FALSE(DiscardChangesAndExit());
  EXPECT_EQ(Pending(u"Lanes"), 2);

  Keyboard.Type(u'\r');
  EXPECT_TRUE(DiscardChangesAndExit());
  EXPECT_EQ(Pending(u"Lanes"), 8);
  EXPECT_FALSE(gChangesPending);
}

TEST_F(Changes, ASnapshotBringsSettingsBackButNotTheBootOrder) {
  // There is no snapshot yet, so restoring must change nothing and leave no reset due.
  RestoreVariableSnapshot();
  EXPECT_FALSE(gChangesPending);

  ASSERT_TRUE(gVariableCache[kBootOrderVariable].Assign(AsBytes(Order{1, 2})));
  Edit(u"Fast Boot", 1);
  Edit(u"Lanes", 2);
  ASSERT_EQ(SaveVariableSnapshot(), EFI_SUCCESS);
  // The order changes after the snapshot was taken. Bringing back the older 1, 2 would undo that.
  Variables.Set(u"BootOrder", kGlobalVariableGuid, AsBytes(Order{2, 1}));
  ASSERT_EQ(DiscardChanges(), EFI_SUCCESS);

  RestoreVariableSnapshot();
  EXPECT_EQ(Pending(u"Fast Boot"), 1);
  EXPECT_EQ(Pending(u"Lanes"), 2);
  EXPECT_EQ(CachedOrder(kBootOrderVariable), (Order{2, 1}));
  EXPECT_TRUE(gChangesPending);
}

TEST_F(Changes, ASnapshotFindsAMovedVariableAndStopsWhereItIsCutOff) {
  ByteWriter writer;
  writer.Write(UINT32_MAX);
  for (const uint8_t lanes : {2, 3}) {
    const std::array<char16_t, 40> name{u"Card"};
    // No variable has the index 9999, so the record can only be matched by its GUID and name. The
    // name fills a fixed field of 40 characters.
    writer.Write(uint32_t{9999}).Write(uint16_t{sizeof(Card)}).Write(Card::kGuid).Write(name);
    writer.Write(Card{lanes, 0, {}, 0});
  }
  gVariableCache[kSnapshotVariable] = writer.Finish().value();
  // The second record now lacks its last byte and must be dropped whole, or Lanes would be 3.
  gVariableCache[kSnapshotVariable].RemoveLast();

  RestoreVariableSnapshot();
  EXPECT_EQ(Pending(u"Lanes"), 2);
}

TEST_F(Changes, ASnapshotThatCannotBeWrittenLeavesTheOldOne) {
  ASSERT_EQ(SaveVariableSnapshot(), EFI_SUCCESS);
  Edit(u"Lanes", 2);
  Variables.Lock(UserDefaults::kName, UserDefaults::kGuid);
  EXPECT_EQ(SaveVariableSnapshot(), EFI_WRITE_PROTECTED);
  // Restoring must still find the 8 of the first snapshot, so the refused write may not leave the
  // new one in the cache either.
  RestoreVariableSnapshot();
  EXPECT_EQ(Pending(u"Lanes"), 8);
}

}  // namespace
