#include "board/screen_keyboard/layouts.h"

#include <array>

#include "platform/uefi/console.h"

namespace board {
namespace {

constexpr int32_t kPitch = 40;  // from one ordinary key to the next
constexpr int32_t kGap = 4;
constexpr int32_t kMargin = 8;

// Widths are in quarters of the pitch.
constexpr int32_t kQuarters = 4;

// Sets keys from left to right, row after row.
template <size_t kCount>
class KeySetter {
 public:
  constexpr KeySetter& Characters(std::u16string_view plain, std::u16string_view shifted) {
    for (size_t i = 0; i < plain.size(); ++i) Add({plain[i], shifted[i]}, kQuarters);
    return *this;
  }
  constexpr KeySetter& Digits(std::u16string_view digits) { return Characters(digits, digits); }

  constexpr KeySetter& Named(std::u16string_view name, char16_t character, int32_t quarters) {
    return Add({character, character, SCAN_NULL, name}, quarters);
  }
  constexpr KeySetter& Shift(int32_t quarters) { return Named(u"Shift", CHAR_NULL, quarters); }
  constexpr KeySetter& Escape(int32_t quarters) {
    return Add({CHAR_NULL, CHAR_NULL, SCAN_ESC, u"Esc"}, quarters);
  }

  constexpr KeySetter& NextRow() {
    X_ = kMargin;
    Y_ += kPitch;
    return *this;
  }

  // The last row is as long as any.
  constexpr KeyLayout Layout() const {
    return {std::span{Keys_}.first(Count_), X_ - kGap + kMargin, Y_ + kPitch - kGap + kMargin};
  }

 private:
  constexpr KeySetter& Add(ScreenKey key, int32_t quarters) {
    key.X = X_;
    key.Y = Y_;
    key.Width = quarters * kPitch / kQuarters - kGap;
    key.Height = kPitch - kGap;
    X_ += key.Width + kGap;
    Keys_[Count_++] = key;
    return *this;
  }

  std::array<ScreenKey, kCount> Keys_{};
  size_t Count_ = 0;
  int32_t X_ = kMargin;
  int32_t Y_ = kMargin;
};

// clang-format off
constexpr auto kFullKeys = KeySetter<53>{}
    .Characters(u"`1234567890-=", u"~!@#$%^&*()_+").Named(u"Back", CHAR_BACKSPACE, 6).NextRow()
    .Named(u"Tab", CHAR_TAB, 6).Characters(u"qwertyuiop[]\\", u"QWERTYUIOP{}|").NextRow()
    .Escape(7).Characters(u"asdfghjkl;'", u"ASDFGHJKL:\"")
        .Named(u"Enter", CHAR_CARRIAGE_RETURN, 7).NextRow()
    .Shift(9).Characters(u"zxcvbnm,./", u"ZXCVBNM<>?").Named(u"Space", u' ', 9);

constexpr auto kDigitKeys = KeySetter<14>{}
    .Digits(u"789").Named(u"Back", CHAR_BACKSPACE, 7).NextRow()
    .Digits(u"456").Named(u"+", u'+', 7).NextRow()
    .Digits(u"123").Named(u"-", u'-', 7).NextRow()
    .Named(u"0", u'0', 12).Named(u"Enter", CHAR_CARRIAGE_RETURN, 7);
// clang-format on

constexpr KeyLayout kFullLayout = kFullKeys.Layout();
constexpr KeyLayout kDigitLayout = kDigitKeys.Layout();

}  // namespace

const KeyLayout& FullKeyLayout() { return kFullLayout; }
const KeyLayout& DigitKeyLayout() { return kDigitLayout; }

}  // namespace board
