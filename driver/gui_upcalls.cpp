// Joins the graphical framework to the engine, which it may not include.
#include "engine/files/resource.h"
#include "engine/forms/form_sets.h"
#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/status_code.h"
#include "engine/upcalls.h"
#include "gui/controls/text_edit.h"
#include "gui/upcalls.h"
#include "resources/strings.h"

KeyAction MapGuiKey(const KeyRecord& key) { return MapKeyToAction(key); }

void ServeFormSetChanges() {
  if (!gInCallback || !gDeferFormSetUpdates) ApplyPendingFormSetChanges();
}

ByteBuffer LoadFileByPath(std::string_view path) { return ReadResource(path); }

WideString TranslateWord(std::u16string_view word) {
  static constexpr std::pair<std::u16string_view, Str> kWords[] = {
      {u"Sunday", Str::Sunday},
      {u"Monday", Str::Monday},
      {u"Tuesday", Str::Tuesday},
      {u"Wednesday", Str::Wednesday},
      {u"Thursday", Str::Thursday},
      {u"Friday", Str::Friday},
      {u"Saturday", Str::Saturday},
      {u"On", Str::SwitchOn},
      {u"Off", Str::SwitchOff},
      {u"Set", Str::PickerSet},
      {u"Cancel", Str::Cancel},
      {u"Temperature: %d\u00B0C", Str::FanPointTemperature},
      {u"Fan Power Duty: %d%%", Str::FanPointDuty}};
  for (const auto& [english, id] : kWords) {
    if (english != word) continue;
    if (WideString translated = FetchHiiString(id)) return translated;
  }
  return WideString::Copy(word);
}

void ReportValueMismatch(std::string_view held, std::string_view wanted) {
  DebugPrint("A control was given %a where it shows %a\n", held, wanted);
}

uint64_t GetEditBoxInputFlags() { return gEditBoxInputFlags; }
