#include "setupapp/forms/special_rows.h"

#include "engine/driver_health.h"
#include "engine/forms/form_sets.h"
#include "engine/generated_options.h"
#include "engine/hdd_security.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/rewrite.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "engine/variables/roles.h"
#include "platform/format.h"
#include "post/boot/deletion.h"
#include "post/boot/devices.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/options.h"
#include "resources/strings.h"
#include "setupapp/forms/question_row.h"

namespace {

// Tells a driver that its list is about to be read.
constexpr uint16_t kListQuestionId = 0xFFFE;

// An entry of the list that a driver keeps in kBootManagerVariable, after a 32-bit header.
struct [[gnu::packed]] DRIVER_LIST_ENTRY {
  uint64_t Strings;
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
static_assert(sizeof(DRIVER_LIST_ENTRY) == 12);

// One row in the making.
struct Item {
  SETUP_CONTROL Control;
  uint16_t Index = 0;
  WideString Caption = {};
};

uint16_t CountItems(const SETUP_CONTROL& pattern, const SpecialControl& special) {
  if (special.Record->Type == SpecialType::Language || IsDeletionVariable(pattern.VariableIndex))
    return 1;
  if (special.Variable == kBootManagerVariable) RefreshCachedVariable(special.Variable);
  return static_cast<uint16_t>(
      GetStoredNumber({special.Variable, 0, sizeof(uint16_t)}).value_or(0));
}

// ---- Which items get a row ----

bool IsLeftOut(const SETUP_CONTROL& pattern, const SpecialControl& special, size_t index) {
  if (pattern.VariableIndex == kBootOrderVariable) return IsHiddenInOrder(kBootFamily, index);
  if (pattern.VariableIndex == kDriverOrderVariable) return IsHiddenInOrder(kDriverFamily, index);
  if (pattern.Type == CONTROL_TYPE::OneOf || (special.Variable != kBootOptionCountVariable &&
                                              special.Variable != kBootDeviceCountVariable)) {
    return false;
  }
  const auto device = FindBootDevice(index);
  return !device || IsBootDeviceDisabled(index, OrderState::Pending) ||
         (gHideHiddenOptions && device->Option->IsHidden());
}

// ---- One-ofs: the places of an order, and the language ----

bool FillChoice(Item& item, SpecialType type, size_t number) {
  SETUP_CONTROL& control = item.Control;
  item.Caption = NumberPrompt(control, number);
  if (!SetQuestionOffset(control, item.Index * sizeof(uint16_t))) return false;
  if (IsDeletionVariable(control.VariableIndex)) return BuildDeletionOptions(control);
  if (type == SpecialType::Language) BuildLanguageOptions(control);
  if (type == SpecialType::LegacyGroup) BuildLegacyGroupOrderOptions(control, item.Index);
  if (control.VariableIndex == kBootOrderVariable) BuildBootOrderOptions(control, item.Index);
  if (control.VariableIndex == kDriverOrderVariable) BuildDriverOrderOptions(control, item.Index);
  return true;
}

// ---- Links ----

Str GetPrioritiesCaption(const BOOT_OPTION& group) {
  switch (GetLegacyDeviceType(group)) {
    case BBS_TYPE_FLOPPY:
      return Str::FloppyPriorities;
    case BBS_TYPE_HARDDRIVE:
      return group.Description == u"USB" ? Str::UsbPriorities : Str::HardDrivePriorities;
    case BBS_TYPE_CDROM:
      return Str::OpticalPriorities;
    case BBS_TYPE_PCMCIA:
      return Str::PcmciaPriorities;
    case BBS_TYPE_USB:
      return Str::UsbPriorities;
    case BBS_TYPE_EMBEDDED_NETWORK:
      return Str::NetworkPriorities;
    case BBS_TYPE_BEV:
      return Str::BevPriorities;
    default:
      return Str::UnknownPriorities;
  }
}

// The groups are counted as SelectLegacyGroup counts them, so a row opens the group that it names.
bool NameLegacyGroup(Item& item) {
  size_t groupsBefore = item.Index;
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!IsLegacyGroup(option) || groupsBefore-- != 0) continue;
    item.Caption = FetchHiiString(GetPrioritiesCaption(option));
    return !gHideHiddenOptions || !option.IsHidden();
  }
  return false;
}

void NameDriverEntry(Item& item) {
  const ByteSpan list = CachedVariable(kBootManagerVariable);
  const auto entry =
      ReadAt<DRIVER_LIST_ENTRY>(list, sizeof(uint32_t) + item.Index * sizeof(DRIVER_LIST_ENTRY));
  if (!entry || item.Index >= ReadAt<uint16_t>(list, 0)) return;
  item.Control.HiiHandle = std::bit_cast<EFI_HII_HANDLE>(uint64_t{entry->Strings});
  item.Control.Prompt = entry->Prompt;
  item.Control.Help = entry->Help;
}

void NameDrive(Item& item) {
  const EFI_STRING_ID label = UpdateIdeSecDevEntry(item.Index);
  if (label == 0 || label == kNoStringId) return;
  SelectHddSecurityDrive(item.Index);
  item.Caption = FetchHiiString(gModuleHiiHandle, label);
}

bool LinkToFormSet(Item& item) {
  SETUP_CONTROL& link = item.Control;
  SETUP_PAGE* const top = FindAddedFormSet(item.Index);
  const auto title = top ? GetFormSetTitleByHandle(top->HiiHandle) : std::nullopt;
  if (!title || !SetParentPage(*top, link.PageId)) return false;
  link.HiiHandle = top->HiiHandle;
  link.Prompt = title->Title;
  link.Help = title->Help;
  link.DestinationPage = top->PageId;
  return true;
}

// False when there turns out to be no such item.
bool UpdateSpecialControlCaption(Item& item, SpecialType type) {
  switch (type) {
    case SpecialType::FormSetList:
      return LinkToFormSet(item);
    case SpecialType::LegacyGroup:
      return NameLegacyGroup(item);
    case SpecialType::BootOption:
      item.Caption = WideString::Copy(GetBootDeviceName(item.Index));
      break;
    case SpecialType::DriverCallback:
      NameDriverEntry(item);
      break;
    case SpecialType::DriveSecurity:
      NameDrive(item);
      break;
    case SpecialType::DriverHealth:
      item.Caption = BuildDriverHealthEntryText(item.Index);
      break;
    case SpecialType::ControllerHealth:
      item.Caption = GetHealthControllerName(item.Index);
      break;
    default:
      break;
  }
  return true;
}

bool FillItem(Item& item, SpecialType type, size_t number) {
  if (!SetConditionValue(item.Control, item.Index)) return false;
  if (item.Control.Type == CONTROL_TYPE::OneOf) return FillChoice(item, type, number);
  return !item.Control.IsPageLink() || UpdateSpecialControlCaption(item, type);
}

}  // namespace

bool IsHiddenInOrder(const OptionFamily& family, size_t position) {
  const auto number =
      ReadAt<uint16_t>(CachedVariable(family.OrderVariable), position * sizeof(uint16_t));
  const BOOT_OPTION* option = number ? FindOption(family.Options, *number) : nullptr;
  return gHideHiddenOptions && option && option->IsHidden();
}

// The prompt is a driver's text, so it is no format: only the number is put in.
WideString NumberPrompt(const SETUP_CONTROL& pattern, size_t number) {
  constexpr std::u16string_view kNumberMark = u"%d";
  const WideString prompt = FetchHiiString(pattern.HiiHandle, pattern.Prompt);
  const std::u16string_view text = prompt;
  const size_t mark = text.find(kNumberMark);
  if (mark == text.npos) return {};
  return Formatted(u"%s%d%s", text.substr(0, mark), number, text.substr(mark + kNumberMark.size()));
}

void ExpandSpecialControl(ELEMENT_NODE& list, const SETUP_CONTROL& pattern,
                          const SpecialControl& special) {
  const SETUP_SPECIAL_CONTROL& record = *special.Record;
  if (record.Has(kSpecialNotifiesDriver)) {
    SendChangedCallback(pattern.HiiHandle, kListQuestionId, std::bit_cast<uintptr_t>(&record));
  }
  if (record.Type == SpecialType::FormSetList) gAddedFormSetParentPage = pattern.PageId;

  const uint16_t count = CountItems(pattern, special);
  size_t number = 0;
  for (uint16_t index = 0; index < count; ++index) {
    if (IsLeftOut(pattern, special, index)) continue;
    Item item{pattern, index};
    if (FillItem(item, record.Type, ++number)) {
      BuildQuestionRow(list, item.Control, std::move(item.Caption));
    }
  }
}
