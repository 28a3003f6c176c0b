/*
 * Maps a pointer event to the frame under it and runs that frame's handler.
 * TM_APPLICATION::OnInput calls RunClickZone for pointer events that the page did not claim. A
 * secondary click on the main frame leaves the setup, and a click on a command line of the legend
 * runs the same function that a key binding could. The zone tables must match the frames as they
 * are drawn for each screen width.
 */
#include "textui/app/click_zones.h"

#include <iterator>

#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "engine/variables/cache.h"
#include "engine/variables/changes.h"
#include "resources/strings.h"
#include "textui/app/application.h"
#include "textui/dialogs/engine_messages.h"

namespace {

constexpr Confirmation kConfirmDefaults{Str::LoadOptimizedDefaultsTitle,
                                        Str::LoadOptimizedDefaultsPrompt};
constexpr Confirmation kConfirmSave{Str::SaveAndExitTitle, Str::SaveAndExitPrompt};

// Sent through OnInput like a real key, so the page has the first claim on it and the key bindings
// follow. This call nests inside the OnInput that handles the click.
void PressEscape(TM_APPLICATION& application) {
  TM_INPUT_EVENT escape = TM_INPUT_EVENT::OfKey({.ScanCode = SCAN_ESC});
  application.OnInput(escape);
}

// The last lines of Str::KeyLegend.
constexpr size_t kFirstLegendCommandRow = 4;
// In the order of the legend's lines: row 4 runs ShowGeneralHelp and row 8 runs PressEscape.
constexpr TM_COMMAND kLegendCommands[] = {ShowGeneralHelp, LoadPreviousValues,
                                          LoadOptimizedDefaults, SaveAndExit, PressEscape};

// A zone's handlers get the row as counted from its top.
void OnMainFrame(TM_APPLICATION& application, const TextPointerEvent& pointer, size_t /*row*/) {
  if (pointer.Kind == PointerEventKind::SecondaryClick) ExitWithoutSaving(application);
}

void OnLegend(TM_APPLICATION& application, const TextPointerEvent& pointer, size_t row) {
  const KeyAction action = MapPointerToAction(pointer);
  if (action != KeyAction::PointerPress && action != KeyAction::Enter) return;
  // The first test keeps the unsigned subtraction from wrapping for the rows above the commands.
  if (row >= kFirstLegendCommandRow && row - kFirstLegendCommandRow < std::size(kLegendCommands)) {
    kLegendCommands[row - kFirstLegendCommandRow](application);
  }
}

struct TM_CLICK_ZONE {
  CellRect Area;
  void (*OnPointer)(TM_APPLICATION& application, const TextPointerEvent& pointer, size_t row);
};

// The main frame, the help frame and the legend.
constexpr TM_CLICK_ZONE kLargeZones[] = {
    {{1, 3, 65, 27}, OnMainFrame}, {{67, 3, 33, 12}, nullptr}, {{67, 16, 33, 14}, OnLegend}};
// The small legend starts at screen row 13, so its first command is on screen row 17.
constexpr TM_CLICK_ZONE kSmallZones[] = {
    {{1, 3, 52, 19}, OnMainFrame}, {{54, 3, 25, 9}, nullptr}, {{54, 13, 25, 9}, OnLegend}};

// Any console but the widest has the frames of the small layout.
std::span<const TM_CLICK_ZONE> ZonesOfScreen() {
  return gScreenColumns == kLargeScreenColumns ? kLargeZones : kSmallZones;
}

}  // namespace

EFI_STATUS RunClickZone(TM_APPLICATION& application, const TextPointerEvent& pointer) {
  for (const TM_CLICK_ZONE& zone : ZonesOfScreen()) {
    if (!zone.Area.Contains(pointer.Column, pointer.Row)) continue;
    // A zone without a handler still claims the event, which then counts as handled.
    if (zone.OnPointer) zone.OnPointer(application, pointer, pointer.Row - zone.Area.Row);
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

void ShowGeneralHelp(TM_APPLICATION& /*application*/) {
  RunMessageBox(GetEngineMessage(EngineMessage::GeneralHelp),
                Aligned(MessageBoxType::Ok, TextAlignment::Left));
}

void LoadPreviousValues(TM_APPLICATION& /*application*/) { DiscardChanges(/*ask=*/true); }

void LoadOptimizedDefaults(TM_APPLICATION& /*application*/) {
  // The hook gets the defaults to load together with the question to ask.
  RunHook(HOOK_LOAD_DEFAULTS, gStdDefaultCache, &kConfirmDefaults);
}

void SaveAndExit(TM_APPLICATION& application) {
  // When this answers false, the application keeps running and gChangesSaved is left alone.
  if (!SaveChangesWithConfirm(&kConfirmSave)) return;
  gChangesSaved = true;
  application.RequestExit();
}

void ExitWithoutSaving(TM_APPLICATION& application) {
  // The exit is requested only if the discard went through; otherwise the user stays on the page.
  if (DiscardChangesAndExit()) application.RequestExit();
}
