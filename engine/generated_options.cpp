#include "engine/generated_options.h"

#include "engine/boot_options.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/legacy_order.h"
#include "engine/questions/rewrite.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "resources/strings.h"

namespace {

// The option texts that one kind of list has added to a package. A string cannot be taken out of a
// package again, so each place of the list keeps its string for as long as it can.
class OptionStrings {
 public:
  void BindTo(EFI_HII_HANDLE handle) {
    if (handle != Handle_) *this = {};
    Handle_ = handle;
  }

  EFI_STRING_ID Get(EFI_HII_HANDLE handle, size_t place, std::u16string_view text) {
    const bool canKeep = handle == Handle_ && (place < Ids_.size() || Ids_.Resize(place + 1));
    return canKeep ? Update(Ids_[place], text) : AddStringAllLanguages(handle, text);
  }

  EFI_STRING_ID GetDisabled() { return Update(DisabledId_, FetchHiiString(Str::Disabled)); }

 private:
  EFI_STRING_ID Update(EFI_STRING_ID& id, std::u16string_view text) const {
    if (id == kNoStringId) id = 0;
    if (id != 0 && FetchHiiString(Handle_, id) == text) return id;
    // After an edit, questions that were generated earlier may still show the old text.
    id = id == 0 || gValueChanged ? AddStringAllLanguages(Handle_, text)
                                  : NewStringAllLanguages(Handle_, id, text);
    return id;
  }

  EFI_HII_HANDLE Handle_ = nullptr;
  Vector<EFI_STRING_ID> Ids_;
  EFI_STRING_ID DisabledId_ = 0;
};

constinit OptionStrings gBootOptionStrings;
constinit OptionStrings gDriverOptionStrings;
constinit OptionStrings gLegacyDeviceStrings;

// Gives `control` the `count` options that `optionAt` makes, and "Disabled" after them.
template <typename OptionAt>
bool SetOrderOptions(SETUP_CONTROL& control, OptionStrings& strings, size_t count, uint16_t marker,
                     size_t defaultPosition, OptionAt optionAt) {
  Vector<QuestionOption> options;
  if (!options.Resize(count + 1)) return false;
  strings.BindTo(control.HiiHandle);
  for (size_t position = 0; position < count; ++position) options[position] = optionAt(position);
  options.back() = {strings.GetDisabled(), marker};

  const auto marked = defaultPosition < count ? std::optional{defaultPosition} : std::nullopt;
  if (!SetQuestionOptions(control, options, marked)) return false;
  control.Help = GetHelpStringId(control.Question);
  return true;
}

struct CopiedString {
  EFI_HII_HANDLE From;
  EFI_STRING_ID Id;
  EFI_STRING_ID Copy;
};

// A string cannot be taken out of a package again, so each is copied only once.
constinit Vector<CopiedString> gCopiedStrings;

EFI_STRING_ID CopyToOwnStrings(EFI_HII_HANDLE from, EFI_STRING_ID id) {
  for (const CopiedString& known : gCopiedStrings) {
    if (known.From == from && known.Id == id) return known.Copy;
  }
  const EFI_STRING_ID copy = AddStringAllLanguages(gModuleHiiHandle, {});
  if (copy == kNoStringId || !gCopiedStrings.Append({from, id, copy})) return kNoStringId;
  for (const LANGUAGE_ENTRY& language : Languages()) {
    SetHiiStringInLanguage(gModuleHiiHandle, copy, language.Code,
                           FetchHiiString(from, id, language.Code));
  }
  return copy;
}

}  // namespace

void BuildLanguageOptions(SETUP_CONTROL& control) {
  Vector<QuestionOption> options;
  for (LANGUAGE_ENTRY& language : Languages()) {
    if (!options.Append({GetLanguageNameId(language), options.size()})) return;
  }
  // The names are the driver's own strings, and a control has only one package for all its texts.
  const EFI_STRING_ID prompt =
      CopyToOwnStrings(control.HiiHandle, GetPromptStringId(control.Question));
  const EFI_STRING_ID help = CopyToOwnStrings(control.HiiHandle, GetHelpStringId(control.Question));

  SETUP_CONTROL generated = control;
  generated.HiiHandle = gModuleHiiHandle;
  if (SetQuestionOptions(generated, options) && SetQuestionPrompt(generated, prompt) &&
      SetQuestionHelp(generated, help)) {
    control = std::move(generated);
  }
}

void BuildBootOrderOptions(SETUP_CONTROL& control, size_t defaultPosition) {
  SetOrderOptions(control, gBootOptionStrings, gBootOptions.size(), gDisabledOptionMarker,
                  defaultPosition, [&](size_t index) {
                    return QuestionOption{GetBootOptionStringId(control.HiiHandle, index),
                                          gBootOptions[index].Number};
                  });
}

void BuildDriverOrderOptions(SETUP_CONTROL& control, size_t defaultPosition) {
  SetOrderOptions(control, gDriverOptionStrings, gDriverOptions.size(), gDisabledDriverMarker,
                  defaultPosition, [&](size_t index) {
                    return QuestionOption{GetDriverOptionStringId(control.HiiHandle, index),
                                          gDriverOptions[index].Number};
                  });
}

void BuildLegacyGroupOrderOptions(SETUP_CONTROL& control, size_t defaultPosition) {
  const BOOT_OPTION* group = FindCurrentLegacyGroup();
  if (!group) return;

  SETUP_CONTROL generated = control;
  if (control.Question.Is(EFI_IFR_ONE_OF_OP)) {
    const size_t offset = GetQuestionHeader(control.Question).VarStoreInfo.VarOffset +
                          group->LegacyDevOrderOffset + sizeof(LEGACY_GROUP_HEADER);
    if (offset >= UINT16_MAX || !SetQuestionOffset(generated, static_cast<uint16_t>(offset)))
      return;
  }
  const auto deviceAt = [&](size_t index) {
    const LEGACY_DEVICE& device = group->LegacyDevices[index];
    return QuestionOption{gLegacyDeviceStrings.Get(control.HiiHandle, index, device.Name),
                          device.BbsIndex};
  };
  if (SetOrderOptions(generated, gLegacyDeviceStrings, group->LegacyDevices.size(),
                      gDisabledOptionMarker, defaultPosition, deviceAt)) {
    control = std::move(generated);
  }
}

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, size_t index) {
  if (index >= gBootOptions.size()) return kNoStringId;
  return gBootOptionStrings.Get(handle, index, GetBootOptionName(gBootOptions[index]));
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, size_t index) {
  if (index >= gDriverOptions.size()) return kNoStringId;
  return gDriverOptionStrings.Get(handle, index, gDriverOptions[index].Description);
}
