#include "setupapp/pages/change_log.h"

#include "engine/hii/strings.h"
#include "engine/questions/access_rights.h"
#include "engine/state.h"
#include "engine/status_code.h"
#include "engine/variables/cache.h"
#include "gui/busy_pointer.h"
#include "platform/variable.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/exit_actions.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/change_list.h"
#include "setupapp/pages/setting_texts.h"
#include "setupapp/pages/start_page.h"
#include "setupapp/popups/popup.h"
#include "setupapp/popups/saving_notice.h"
#include "setupapp/run.h"
#include "setupapp/theme.h"

namespace {

// Terminated texts, one after the other: the time stamp of the last save that stored a change, and
// a line for each change that it stored.
constexpr char16_t kEventLogName[] = u"BiosEventLog";
constexpr size_t kMostRows = 255;

constinit VariableCache gVariableSnapshot;

// Only one of the two popups is open at a time.
constinit NodeRef gChangeListPage;
constinit Vector<WideString> gChangeLines;

// A time stamp and its lines, or empty when there is nothing to record or memory ran out.
WideString FormatLogBlock(std::span<const WideString> lines) {
  if (lines.empty()) return {};
  WideString block = FormatTimeStamp();
  bool whole = block && block.Append(u'\0');
  for (const WideString& line : lines) whole = whole && block.Append(line) && block.Append(u'\0');
  return whole ? std::move(block) : WideString{};
}

// Anyone may have written the variable: it need not end in a terminator, or in a whole character.
Vector<WideString> ReadEventLog() {
  const ByteBuffer stored = ReadVariableToPool(kEventLogName, kSetupToolsGuid);
  WideString text = WideString::Allocate(stored.size() / sizeof(char16_t));
  CopyBytes(AsMutableBytes(text), stored);
  Vector<WideString> lines;
  for (std::u16string_view rest = text; !rest.empty() && lines.size() < kMostRows;) {
    const std::u16string_view line = TakeUpTo(rest, u'\0');
    if (!line.empty() && !lines.Append(WideString::Copy(line))) break;
  }
  return lines;
}

// The list named what the save was to write; the log names what the stores took, at the time of
// the save. A list that was called off, or a save that stored nothing, leaves the last record.
void RecordStoredChanges(const Vector<ChangeLine>& pending) {
  const WideString block = FormatLogBlock(ListStoredChanges(pending));
  if (!block) return;
  // The settings are what matters, so a log that cannot be written is let go.
  const BusyPointer busy;
  const SavingNotice notice;
  const EFI_STATUS status =
      WriteVariable(kEventLogName, kSetupToolsGuid, kStoredRuntime, AsBytes(block));
  if (EFI_ERROR(status)) DebugPrint("save: %s refused: %r\n", kEventLogName, status);
}

void OnSaveExitOk(ELEMENT_NODE& button) {
  ClosePopup(button);
  if (!SaveSettingsForExit()) return;
  gChangesPending = true;
  QuitSetup();
}

AuxData ChangeRows(const ELEMENT_NODE& /*list*/) { return MakeOptionList(gChangeLines); }

enum Element : ElementId { kPage = 1, kCard, kList, kDefaultButton };

constexpr DesignRect kCardArea = theme::Centered(720, 176);

constexpr LAYOUT_RECORD Subtitle(Str text) {
  return Row(kCard, theme::kLabel)
      .At(theme::BodyArea(kCardArea, -theme::kGap))
      .With(Property::TextColor, theme::kSecondaryColor)
      .Caption(text);
}

constexpr LAYOUT_RECORD ChangeList() {
  return Row(kCard, theme::kList)
      .Named(kList)
      .At(theme::BodyArea(kCardArea, theme::kLineHeight + theme::kGap))
      .Options(ChangeRows)
      .OnCancel(ClosePopup);
}

// clang-format off
constexpr LAYOUT_RECORD kSaveExitLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::SaveAndResetTitle),
    Subtitle(Str::SaveAndResetPrompt),
    ChangeList(),
    Row(kCard, theme::kButton).Named(kDefaultButton).At(theme::ButtonArea(kCardArea, 1))
        .Caption(Str::Ok).OnActivate(OnSaveExitOk),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};

constexpr LAYOUT_RECORD kLastModifiedLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::LastModifiedTitle),
    Subtitle(Str::LastModifiedText),
    ChangeList(),
    Row(kCard, theme::kButton).Named(kDefaultButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};
// clang-format on

void ShowLines(LayoutTable layout, Vector<WideString> lines) {
  lines.Truncate(kMostRows);
  if (lines.empty()) static_cast<void>(lines.Append(FetchHiiString(Str::NoChanges)));
  gChangeLines = std::move(lines);
  FitPopupList(FindElementById(BuildPage(gChangeListPage, layout), kList), gChangeLines.size());
  ShowElementPage(gChangeListPage.get(), FindElementById(gChangeListPage, kDefaultButton));
}

}  // namespace

void TakeVariableSnapshot() {
  ReleaseChangeLog();
  CopyVariableCache(gVariableSnapshot, gVariableCache);
}

void ReleaseChangeLog() {
  gVariableSnapshot.Clear();
  gChangeLines.Clear();
  ForgetEditedSettings();
}

EFI_STATUS SaveAndRecord(EFI_STATUS (*save)()) {
  const Vector<ChangeLine> pending = BuildChangeList(gVariableSnapshot);
  const StoredOrders orders = ReadStoredOrders();
  const EFI_STATUS status = save();
  if (status == EFI_ABORTED) return status;
  RecordStoredChanges(pending);
  CountFromStoredValues(gVariableSnapshot, orders);
  ForgetEditedSettings();
  return status;
}

void ShowSaveChangesPage() {
  // The list shows what the save will write, and the pages what it will keep.
  if (gAccessLevel == AccessLevel::Restricted && !EFI_ERROR(HoldAccessRights())) {
    RereadVyPage();
    RefreshMainPages();
  }
  Vector<WideString> lines;
  for (const ChangeLine& change : BuildChangeList(gVariableSnapshot)) {
    if (!lines.Append(WideString::Copy(change.Text))) break;
  }
  ShowLines(kSaveExitLayout, std::move(lines));
}

void OnLastModifiedButton() { ShowLines(kLastModifiedLayout, ReadEventLog()); }
