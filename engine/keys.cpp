/*
 * Looks keys up in a table of setup actions, and during POST turns hot keys into globals that
 * steer the boot. PollPostHotKeys hands the keys it reads to HandlePostKey, which may set
 * gEnterSetup or gBootFlowValue; the same two variables make a later poll return at once. The
 * table, the setup keys and the boot options' hot keys are compared through IsKey, while board
 * filters judge a key by themselves.
 */
#include "engine/keys.h"

#include "engine/boot_options.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "resources/strings.h"

namespace {

// The scan code keeps its default, and IsKey compares it too, so a key that brings the character
// along with another scan code does not match.
constexpr KeyRecord Character(char16_t character, uint32_t shiftState = 0) {
  return {.UnicodeChar = character, .ShiftState = shiftState};
}

constexpr KeyRecord Special(uint16_t scanCode) { return {.ScanCode = scanCode}; }

struct KEY_ACTION {
  KeyRecord Key;
  KeyAction Action;
};

// The first matching row wins. Characters are compared exactly: k scrolls the help, while K has no
// row and ends up as a Letter.
constexpr KEY_ACTION kKeyActions[] = {
    {Character(u'\r'), KeyAction::Enter},
    {Character(u'\t'), KeyAction::NextField},
    {Character(u'\t', kShiftKeys), KeyAction::PreviousField},
    {Character(u'\b'), KeyAction::Backspace},
    {Character(u'-'), KeyAction::Decrease},
    {Character(u' '), KeyAction::Space},
    {Character(u'+'), KeyAction::Increase},
    {Special(SCAN_LEFT), KeyAction::Left},
    {Special(SCAN_RIGHT), KeyAction::Right},
    {Special(SCAN_UP), KeyAction::Up},
    {Special(SCAN_DOWN), KeyAction::Down},
    {Special(SCAN_ESC), KeyAction::Escape},
    {Special(SCAN_PAGE_UP), KeyAction::PageUp},
    {Special(SCAN_PAGE_DOWN), KeyAction::PageDown},
    {Character(u'k'), KeyAction::ScrollHelpUp},
    {Character(u'm'), KeyAction::ScrollHelpDown},
    {Special(SCAN_HOME), KeyAction::Home},
    {Special(SCAN_END), KeyAction::End},
};

constinit bool gBootMenuAnnounced = false;

// Scan code and character must be equal; the shift state is left to MatchKeyShiftState, which is
// how Tab and Shift+Tab find different rows.
bool IsKey(const KeyRecord& pressed, const KeyRecord& wanted) {
  return pressed.ScanCode == wanted.ScanCode && pressed.UnicodeChar == wanted.UnicodeChar &&
         MatchKeyShiftState(pressed.ShiftState, wanted.ShiftState);
}

bool IsSetupKey(const KeyRecord& key) {
  return IsKey(key, Special(SCAN_DELETE)) || IsKey(key, Special(SCAN_F2)) ||
         IsKey(key, Character(u'.'));
}

// The result points into gHotKeyOptions, so it is good only while that list stays as it is. Of two
// options with the same key the first is found.
const HOT_KEY_OPTION* FindHotKeyOption(const KeyRecord& key) {
  for (const HOT_KEY_OPTION& option : gHotKeyOptions) {
    if (IsKey(key, option.Key)) return &option;
  }
  return nullptr;
}

// A line that could not be printed, before the POST screen is up for one, is tried again at the
// next F8.
void AnnounceBootMenuOnce() {
  if (gBootMenuAnnounced) return;
  auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  const WideString message = FetchHiiString(Str::EnteringBootMenu);
  gBootMenuAnnounced = post && message && !EFI_ERROR(post->PrintPostLine(message.c_str()));
}

// The order of the tests is the precedence: setup keys, F8, the boot options' hot keys, the
// board's filters, then Tab. A boot option bound to F2 is therefore never reached from here. When
// one poll handles several keys, a later one can replace gBootFlowValue: F8 and then an option's
// key leaves HotKeyOption.
void HandlePostKey(const KeyRecord& key) {
  if (IsSetupKey(key)) {
    gEnterSetup = true;
  } else if (IsKey(key, Special(SCAN_F8))) {
    AnnounceBootMenuOnce();
    gBootFlowValue = BootFlow::BootMenu;
  } else if (const HOT_KEY_OPTION* option = FindHotKeyOption(key)) {
    gHotKeyBootOption = option->BootOption;
    gBootFlowValue = BootFlow::HotKeyOption;
  } else if (RunKeyFilters(gKeyFilters, key)) {
    // RunKeyFilters has already stored the handler that goes with this value.
    gBootFlowValue = BootFlow::KeyFilter;
  } else if (key.UnicodeChar == u'\t' && key.ScanCode == SCAN_NULL &&
             gLogoShown != LogoMode::None) {
    // Sets neither variable, so polling goes on. The shift state is not looked at, so Shift+Tab
    // gets here as well.
    DismissBootLogo();
  }
}

}  // namespace

KeyAction LookupKeyAction(const KeyRecord& key) {
  for (const KEY_ACTION& row : kKeyActions) {
    if (IsKey(key, row.Key)) return row.Action;
  }
  // Reached only by keys without a row. Both cases count as a Letter; letters outside ASCII give
  // None.
  const char16_t upper = ToUpperAscii(key.UnicodeChar);
  if (upper >= u'A' && upper <= u'Z') return KeyAction::Letter;
  return IsDigit(key.UnicodeChar) ? KeyAction::Digit : KeyAction::None;
}

bool RunKeyFilters(std::span<const KeyFilter> filters, const KeyRecord& key) {
  for (const KeyFilter filter : filters) {
    if (const KeyFilterHandler handler = filter(key)) {
      // Written only for a claimed key, so an earlier handler survives a key that nobody claims.
      gKeyFilterHandler = handler;
      return true;
    }
  }
  return false;
}

void PollPostHotKeys() {
  // Once a choice is made, keys that are still waiting are left for whoever reads the keyboard
  // next.
  if (!gST->ConIn || gEnterSetup || gBootFlowValue != BootFlow::Normal) return;
  auto* keyboard = HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle);
  if (!keyboard) return;
  while (const auto key = ReadKeyCodeAndDrain(*keyboard)) HandlePostKey(*key);
}
