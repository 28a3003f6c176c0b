/*
 * Fills the boot and driver option records from NVRAM, with one set of functions that an
 * OptionFamily points at either kind. A full load walks all variables, picks an unused number as
 * each family's marker, rewrites the orders with active options first, and then refreshes what
 * depends on them: legacy groups, counts and cached orders. A boot at once loads a single option
 * and skips all the rewriting. The flag gAllOptionsLoaded is dropped at the start and raised only
 * when a full load has gone through.
 */
#include "post/boot/options.h"

#include "engine/variables/cache.h"
#include "platform/format.h"
#include "platform/variable.h"
#include "post/boot/devices.h"
#include "post/boot/disk_names.h"
#include "post/boot/hot_keys.h"
#include "post/boot/legacy_groups.h"
#include "post/flow/flow_table.h"

// The families hold references, so clearing or filling a family changes the global lists and
// markers themselves, although the struct is const.
constinit const OptionFamily kBootFamily{u"Boot",      kBootOrderName,      kBootOrderVariable,
                                         gBootOptions, gDeletedBootOptions, gDisabledOptionMarker};
constinit const OptionFamily kDriverFamily{
    u"Driver",      u"DriverOrder",        kDriverOrderVariable,
    gDriverOptions, gDeletedDriverOptions, gDisabledDriverMarker};

namespace {

constexpr EFI_GUID kBootNowCountGuid{
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};
constexpr EFI_GUID kDriverManagerGuid{
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};

void ForgetOptions() {
  // Lowered before the records go, so that a load that fails or stays partial keeps SaveOrders
  // from writing orders.
  gAllOptionsLoaded = false;
  gHotKeyOptions.Clear();
  for (const OptionFamily* family : {&kBootFamily, &kDriverFamily}) {
    family->Options.Clear();
    family->Deleted.Clear();
  }
}

bool FillOption(BOOT_OPTION& option, const LoadOptionView& stored) {
  option.Attributes = stored.Attributes;
  // The stored size is in bytes: 20 bytes make 10 characters.
  option.Description = WideString::Allocate(stored.Description.size() / sizeof(char16_t));
  CopyBytes(AsMutableBytes(option.Description), stored.Description);
  return option.Description && option.DevicePath.Assign(stored.PathList) &&
         option.OptionalData.Assign(stored.OptionalData);
}

void AddSizeToDescription(BOOT_OPTION& option) {
  const WideString size = GetDeviceSizeText(option.Path());
  if (!size) return;
  WideString description = Formatted(u"%s%s", TrimTrailingBlanks(option.Description), size);
  // If the text could not be formatted, the stored description stays.
  if (description) option.Description = std::move(description);
}

// False only when memory ran out: an option that is missing or malformed is no failure.
bool LoadOption(const OptionFamily& family, const OptionName& name, uint16_t number) {
  // Names that differ only in case have the same number. The one in standard form counts.
  BOOT_OPTION* twin = FindOption(family.Options, number);
  // The walk may meet the twins in either order. If Boot000A is the standard form, a later
  // Boot000a is skipped here, while an earlier one is overwritten below.
  if (twin && name != OptionName{family.Prefix, number}) return true;

  ByteBuffer variable;
  const EFI_STATUS status = GetVariableAlloc(name.c_str(), kGlobalVariableGuid, variable);
  const auto stored = ParseLoadOption(variable);
  // A failed read leaves nothing to parse, so the status tells lack of memory, which ends the
  // load, from a bad variable, which is passed over.
  if (!stored) return status != EFI_OUT_OF_RESOURCES;

  // Built aside and moved into the list only when complete, so that a failure leaves an earlier
  // twin untouched.
  BOOT_OPTION option;
  option.VariableName = name;
  option.Number = number;
  if (!FillOption(option, *stored)) return false;
  if (&family == &kBootFamily) AddSizeToDescription(option);
  if (!twin) return family.Options.Append(std::move(option));
  *twin = std::move(option);
  return true;
}

bool LoadFirstBootOption() {
  const auto first = ReadAt<uint16_t>(GetVariableCachedOrStored(kBootOrderVariable), 0);
  // No first entry means nothing to load, which is a success.
  return !first || LoadOption(kBootFamily, {kBootFamily.Prefix, *first}, *first);
}

bool LoadEveryOption() {
  VariableWalk walk;
  while (walk.Next()) {
    if (walk.Guid() != kGlobalVariableGuid) continue;
    for (const OptionFamily* family : {&kBootFamily, &kDriverFamily}) {
      const auto number = ParseOptionName(walk.Name(), family->Prefix);
      if (number && !LoadOption(*family, OptionName{walk.Name()}, *number)) return false;
    }
    LoadOneHotKey(walk.Name());
  }
  // EFI_NOT_FOUND is the regular end of the enumeration. Another status means that it broke off
  // and options may be missing.
  return walk.Status() == EFI_NOT_FOUND;
}

// Takes the highest number without an option: with 0xFFFF and 0xFFFE in use, 0xFFFD. The options
// must be loaded by then, or the marker could be the number of a real one.
void ChooseMarker(const OptionFamily& family) {
  family.Marker = UINT16_MAX;
  while (family.Marker > 0 && FindOption(family.Options, family.Marker)) --family.Marker;
}

// The active options as they were ordered, the active ones that were left out, then the others.
std::optional<OptionOrder> SortActiveFirst(const OptionFamily& family) {
  const auto stored = ReadOptionOrder(family.OrderName);
  OptionOrder order;
  if (!stored || !order.Reserve(family.Options.size())) return std::nullopt;
  const auto add = [&](const BOOT_OPTION* option, bool active) {
    // Drops numbers without an option and repeated ones, so the order never outgrows the room
    // reserved. Stored 3, 1, 9, 3 with options 1 and 2 active and 3 inactive becomes 1, 2, 3.
    if (!option || option->IsActive() != active || order.Contains(option->Number)) return;
    std::ignore = order.Append(option->Number);  // Room was reserved.
  };
  for (const uint16_t number : *stored) add(FindOption(family.Options, number), true);
  for (const BOOT_OPTION& option : family.Options) add(&option, true);
  for (const BOOT_OPTION& option : family.Options) add(&option, false);
  return order;
}

void RebuildOrder(const OptionFamily& family) {
  // Without a sorted order, for lack of memory or of a readable variable, the stored one is left
  // alone.
  if (const auto order = SortActiveFirst(family)) WriteOptionOrder(family.OrderName, *order);
}

void PublishCount(const char16_t* name, const EFI_GUID& guid, size_t count) {
  WriteVariable(name, guid, kVolatileBootOnly, BytesOf(static_cast<uint16_t>(count)));
}

}  // namespace

EFI_STATUS LoadBootAndDriverOptions() {
  ForgetOptions();
  const bool atOnce = ReadBootFlowVariable() == BootFlow::BootAtOnce;
  const bool loaded = atOnce ? LoadFirstBootOption() : LoadEveryOption();
  // The markers are chosen even after a failed load, from whatever options there are.
  ChooseMarker(kBootFamily);
  ChooseMarker(kDriverFamily);
  if (!loaded) return EFI_UNSUPPORTED;
  if (atOnce) return EFI_SUCCESS;

  // BootOrder is put right before the legacy groups are matched against it, and the cache is
  // refreshed last, so that it picks up the orders just written.
  RebuildOrder(kBootFamily);
  BuildLegacyGroups();
  RebuildOrder(kDriverFamily);
  PublishOptionCounts();
  RefreshCachedOrders();
  gAllOptionsLoaded = true;
  return EFI_SUCCESS;
}

void PublishOptionCounts() {
  PublishCount(u"BootManager", kBootManagerGuid, gBootOptions.size());
  PublishCount(u"BootNowCount", kBootNowCountGuid, CountBootDevices());
  PublishCount(u"DriverManager", kDriverManagerGuid, gDriverOptions.size());
}

WideString GetBootOptionName(const BOOT_OPTION& option) {
  return IsLegacyGroup(option) ? GetLegacyGroupName(option) : WideString::Copy(option.Description);
}
