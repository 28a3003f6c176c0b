// A user who has no idea: random keys and pointer events, under the sanitizers.
#include <cstdlib>
#include <random>

#include "engine/state.h"
#include "platform/services.h"
#include "tests/host/advanced/advanced_test.h"

namespace {

constexpr size_t kMebibyte = 1 << 20;

// FOYER_RANDOM_EVENTS and FOYER_RANDOM_SEED make for longer and other runs.
int GetSetting(const char* name, int usual) {
  const char* text = std::getenv(name);
  return text ? std::stoi(text) : usual;
}

class RandomUseTest : public AdvancedTest {
 protected:
  int Below(size_t limit) { return static_cast<int>(Random() % limit); }

  firmware::Key RandomKey() {
    constexpr uint16_t kMoves[] = {SCAN_UP,   SCAN_DOWN,    SCAN_DOWN,      SCAN_DOWN,
                                   SCAN_LEFT, SCAN_RIGHT,   SCAN_RIGHT,     SCAN_HOME,
                                   SCAN_END,  SCAN_PAGE_UP, SCAN_PAGE_DOWN, SCAN_ESC};
    constexpr std::u16string_view kCharacters = u"\r\r\r\r\r\r\t\t\b +-0159aF.";
    const int kind = Below(20);
    if (kind == 0) return static_cast<uint16_t>(SCAN_F1 + Below(SCAN_F12 - SCAN_F1 + 1));
    if (kind < 11) return kMoves[Below(std::size(kMoves))];
    return kCharacters[Below(kCharacters.size())];
  }

  // One pass for each, so that most arrive while something still slides or scrolls.
  void SendEvent() {
    using enum PointerButtonState;
    constexpr PointerButtonState kButtons[] = {None,  None,  Left,    Left,     Left,
                                               Right, Third, WheelUp, WheelDown};
    if (Below(3) != 0) {
      Keyboard.Press(RandomKey());
      return Pass();
    }
    const int x = Below(Display.Width());
    const int y = Below(Display.Height());
    Report(x, y, None);
    if (!Ended()) Report(x, y, kButtons[Below(std::size(kButtons))]);
    if (!Ended() && Below(4) != 0) Report(x, y, None);
  }

  std::mt19937 Random{static_cast<uint32_t>(GetSetting("FOYER_RANDOM_SEED", 1))};
};

TEST_F(RandomUseTest, NothingBreaksAndMemoryStaysLevel) {
  const int events = GetSetting("FOYER_RANDOM_EVENTS", 3000);
  // With nothing to boot and a reset that comes back, leaving setup leads into it again.
  gRT->ResetSystem = [](EFI_RESET_TYPE, EFI_STATUS, size_t, const void*) {
    gChangesPending = false;
  };
  EnterAdvancedMode();

  std::vector<size_t> blocksInSetup;
  for (int event = 1; event <= events; ++event) {
    SendEvent();
    ASSERT_EQ(Ended(), std::nullopt) << "at event " << event;
    if (event % 50 == 0) Wait(std::chrono::milliseconds{Below(600)});
    if (event % 10 == 0 && IsAdvancedFrame(gCurrentPage))
      blocksInSetup.push_back(Pool.LiveBlocks());
  }

  // Each run of setup starts afresh, so its low points show what the earlier ones left behind.
  ASSERT_GT(blocksInSetup.size(), 8);
  const std::span<const size_t> samples = blocksInSetup;
  const size_t early = std::ranges::max(samples.first(samples.size() / 2));
  const size_t late = std::ranges::min(samples.last(samples.size() / 4));
  EXPECT_LT(late, early);
  EXPECT_LT(Pool.PeakBytes(), 64 * kMebibyte);
  RecordProperty("peak_mebibytes", static_cast<int>(Pool.PeakBytes() / kMebibyte));
}

}  // namespace
