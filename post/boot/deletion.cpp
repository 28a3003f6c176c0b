#include "post/boot/deletion.h"

#include "engine/generated_options.h"
#include "engine/hii/strings.h"
#include "engine/post_message.h"
#include "engine/questions/options.h"
#include "engine/questions/rewrite.h"
#include "engine/variables/cache.h"
#include "post/boot/devices.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/options.h"
#include "resources/strings.h"

namespace {

EFI_STATUS RemoveOption(const OptionFamily& family, uint16_t number) {
  const BOOT_OPTION* option = FindOption(family.Options, number);
  if (!option) return EFI_NOT_FOUND;
  if (IsLegacyGroup(*option)) return EFI_UNSUPPORTED;
  if (!gAllOptionsLoaded || family.OrderVariable >= gVariableCache.size()) return EFI_NOT_READY;

  ByteBuffer& cached = gVariableCache[family.OrderVariable];
  auto order = ParseOptionOrder(cached);
  if (!order || !family.Deleted.Reserve(family.Deleted.size() + 1)) return EFI_OUT_OF_RESOURCES;
  // A disabled option is in the list as a marker.
  if (!order->Remove(number)) order->Remove(family.Marker);
  cached.Truncate(CopyBytes(cached, AsBytes(*order)));

  const size_t index = option - family.Options.data();
  std::ignore = family.Deleted.Append({family.Options.RemoveAt(index), index});
  return EFI_SUCCESS;
}

EFI_STATUS SetCachedCount(uint32_t variable, size_t count) {
  return SetCachedValue(variable, 0, BytesOf(static_cast<uint16_t>(count)));
}

EFI_STATUS ShowSuccess(Str text) {
  return ShowNotice(FetchHiiString(Str::DeletedTitle).c_str(), FetchHiiString(text).c_str());
}

}  // namespace

bool BuildDeletionOptions(SETUP_CONTROL& list) {
  const bool isBoot = list.VariableIndex == kDeleteBootOptionVariable;
  const std::span<const BOOT_OPTION> options = isBoot ? gBootOptions : gDriverOptions;
  const auto nameOf = isBoot ? GetBootOptionStringId : GetDriverOptionStringId;

  auto choices = CollectQuestionOptions(list);
  if (!choices || !choices->Items.Resize(1)) return false;
  for (size_t index = 0; index < options.size(); ++index) {
    const BOOT_OPTION& option = options[index];
    if (IsLegacyGroup(option) || (gHideHiddenOptions && option.IsHidden())) continue;
    if (!choices->Items.Append({nameOf(list.HiiHandle, index), option.Number})) return false;
  }
  return SetQuestionOptions(list, choices->Items);
}

EFI_STATUS DeleteBootOption(uint16_t number) {
  EFI_STATUS status = RemoveOption(kBootFamily, number);
  if (EFI_ERROR(status)) return status;
  SetCachedCount(kBootOptionCountVariable, gBootOptions.size());
  status = SetCachedCount(kBootDeviceCountVariable, CountBootDevices());
  return EFI_ERROR(status) ? status : ShowSuccess(Str::BootOptionDeleted);
}

EFI_STATUS DeleteDriverOption(uint16_t number) {
  EFI_STATUS status = RemoveOption(kDriverFamily, number);
  if (EFI_ERROR(status)) return status;
  status = SetCachedCount(kDriverOptionCountVariable, gDriverOptions.size());
  return EFI_ERROR(status) ? status : ShowSuccess(Str::DriverOptionDeleted);
}
