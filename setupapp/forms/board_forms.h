// The forms of the board's own form set that the setup application knows by their ids.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/tables/tables.h"

enum class BoardForm : uint16_t {
  Top = 10001,  // only lists the tabs
  Favourites = 10003,
  Main = 10004,
  State = 10005,  // never shown
  Tuning = 10009,
  Advanced = 10010,
  Monitor = 10013,
  Boot = 10015,
  DriveSecurity = 10022,
  DriverHealth = 10023,
  ControllerHealth = 10024,
  Security = 10027,
  Sata = 10037,
  LegacyOrder = 10038,
  DriverOptions = 10081,
  Report = 10082,  // texts alone, set closely
  Compatibility = 10089,
  MemoryTiming = 10409,
};

constexpr uint16_t FormIdOf(BoardForm form) { return static_cast<uint16_t>(form); }

// The forms that some pages leave out. A board may hold forms that the reference board lacks, and
// those have no name above: 10025, 10026, 10028, 10259, 10275 and 10500. Form id 0 is no form.

// The change list leaves their questions out: they hold reports, tools and the drives of the
// moment, not settings to save. The orders that two of them edit it lists apart, as it lists the
// boot order.
inline constexpr uint16_t kFormsOutsideChangeList[] = {
    0,
    FormIdOf(BoardForm::Report),
    FormIdOf(BoardForm::State),
    FormIdOf(BoardForm::DriverOptions),
    FormIdOf(BoardForm::LegacyOrder),
    10025,
    FormIdOf(BoardForm::DriveSecurity),
    FormIdOf(BoardForm::DriverHealth),
    FormIdOf(BoardForm::ControllerHealth),
    10259,
    10275,
};

// The setting texts leave out the same forms, and the security forms too, whose settings the
// change list does list.
inline constexpr uint16_t kSecurityFormsWithoutSettingTexts[] = {
    10026,
    FormIdOf(BoardForm::Security),
    10500,
};

// Their rows are made for the drives and devices of the moment, or are no settings at all, so the
// tree map does not descend into them.
inline constexpr uint16_t kFormsOutsideTreeMap[] = {
    0,
    FormIdOf(BoardForm::State),
    10025,
    FormIdOf(BoardForm::DriveSecurity),
    FormIdOf(BoardForm::DriverHealth),
    FormIdOf(BoardForm::ControllerHealth),
    FormIdOf(BoardForm::LegacyOrder),
    FormIdOf(BoardForm::DriverOptions),
    10259,
    FormIdOf(BoardForm::Security),
    10028,
};

inline bool IsFormAmong(std::span<const uint16_t> forms, const SETUP_PAGE& page) {
  return std::ranges::find(forms, page.FormId) != forms.end();
}

// Null when the board's forms are not among those of this run.
inline SETUP_PAGE* FindFormById(BoardForm form) { return FindBoardPage(FormIdOf(form)); }

// False for a null page, and for a form of that id in another form set.
inline bool IsBoardForm(const SETUP_PAGE* page, BoardForm form) {
  return page && page->FormId == FormIdOf(form) && IsBoardPage(*page);
}
