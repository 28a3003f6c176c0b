#include "post/boot/hot_keys.h"

#include "engine/boot_options.h"
#include "platform/crc32.h"
#include "platform/uefi/console.h"
#include "platform/variable.h"
#include "post/boot/options.h"

namespace {

uint32_t ShiftStateOf(const KEY_OPTION_HEADER& header) {
  constexpr std::pair<uint32_t, uint32_t> kModifiers[] = {
      {KEY_OPTION_HEADER::kShift, kShiftKeys},
      {KEY_OPTION_HEADER::kControl, kControlKeys},
      {KEY_OPTION_HEADER::kAlt, kAltKeys},
      {KEY_OPTION_HEADER::kLogo, kLogoKeys},
      {KEY_OPTION_HEADER::kMenu, kMenuKey},
      {KEY_OPTION_HEADER::kSystemRequest, kSystemRequestKey},
  };
  uint32_t state = kShiftStateValid;
  for (const auto& [stored, pressed] : kModifiers) {
    if ((header.KeyData & stored) != 0) state |= pressed;
  }
  return state;
}

bool IsOptionUnchanged(const KEY_OPTION_HEADER& header) {
  const OptionName name{kBootFamily.Prefix, header.BootOption};
  const ByteBuffer option = ReadVariableToPool(name.c_str(), kGlobalVariableGuid);
  return !option.empty() && Crc32(option) == header.BootOptionCrc;
}

void AnnounceHotKeySupport() {
  constexpr char16_t kName[] = u"BootOptionSupport";
  uint32_t attributes = 0;
  const auto support = ReadVariable<uint32_t>(kName, kGlobalVariableGuid, &attributes);
  WriteVariable(kName, kGlobalVariableGuid, support ? attributes : kVolatileRuntime,
                BytesOf(support.value_or(0) | EFI_BOOT_OPTION_SUPPORT_KEY));
}

}  // namespace

void LoadHotKeyOptions() {
  gHotKeyOptions.Clear();
  AnnounceHotKeySupport();
  for (VariableWalk walk; walk.Next();) {
    if (walk.Guid() == kGlobalVariableGuid) LoadOneHotKey(walk.Name());
  }
}

void LoadOneHotKey(const char16_t* name) {
  if (!ParseOptionName(name, u"Key")) return;
  const ByteBuffer variable = ReadVariableToPool(name, kGlobalVariableGuid);
  ByteReader reader{variable};
  const auto header = reader.Read<KEY_OPTION_HEADER>();
  if (!header || !IsOptionUnchanged(*header)) return;

  HOT_KEY_OPTION hotKey{{.ShiftState = ShiftStateOf(*header)}, header->BootOption};
  for (uint32_t keys = header->KeyData >> KEY_OPTION_HEADER::kKeyCountShift; keys > 0; --keys) {
    const auto key = reader.Read<EFI_INPUT_KEY>();
    if (!key) return;
    hotKey.Key.ScanCode |= key->ScanCode;
    hotKey.Key.UnicodeChar |= key->UnicodeChar;
  }
  std::ignore = gHotKeyOptions.Append(hotKey);  // Without memory, the key does nothing.
}
