#include "engine/hii/variable_config_access.h"

#include <array>

#include "engine/hii/config_hex.h"
#include "engine/hii/protocols.h"
#include "platform/device_path.h"
#include "platform/format.h"
#include "platform/variable.h"

namespace {

constexpr size_t kLongestName = 79;

struct ConfigHeader {
  EFI_GUID Guid{};
  std::array<char16_t, kLongestName + 1> Name{};
  std::u16string_view Path;
  std::u16string_view Blocks;  // All that follows the header and its '&'.
};

// On failure `progress` is left at the field that is wrong.
std::optional<ConfigHeader> ParseHeader(const char16_t* text, const char16_t*& progress) {
  ConfigHeader header{.Blocks = ViewOf(text)};
  progress = text;
  const ConfigField guid = TakeConfigField(header.Blocks);
  if (guid.Name != u"GUID" || LeadingHexDigits(guid.Value).size() != 2 * sizeof(EFI_GUID))
    return {};
  ConfigHexToBytes(guid.Value, MutableBytesOf(header.Guid));

  progress = header.Blocks.data();
  const ConfigField name = TakeConfigField(header.Blocks);
  const MutableByteSpan nameBytes = AsMutableBytes(std::span{header.Name}.first(kLongestName));
  if (name.Name != u"NAME" || !HexTextToUtf16Units(name.Value, nameBytes)) return {};
  if (header.Blocks.empty()) return {};

  header.Path = TakeConfigField(header.Blocks).Value;
  progress = text;
  return header;
}

EFI_STATUS CheckPathHasHandle(std::u16string_view digits) {
  ByteBuffer bytes;
  if (!bytes.Resize(digits.size() / 2)) return EFI_OUT_OF_RESOURCES;
  ConfigHexToBytes(digits, bytes);
  const LocatedDevice found = LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, DevicePathView{bytes});
  return found.Handle ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// Config Routing reports the size that it needs one block at a time.
EFI_STATUS MergeIntoBlock(const char16_t* configuration, ByteBuffer& block,
                          const char16_t** progress) {
  while (true) {
    size_t size = block.size();
    const EFI_STATUS status = gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration,
                                                               block.data(), &size, progress);
    const bool tooSmall = status == EFI_BUFFER_TOO_SMALL || status == EFI_DEVICE_ERROR;
    if (!tooSmall || size <= block.size()) return status;
    if (!block.Resize(size)) return EFI_OUT_OF_RESOURCES;
  }
}

EFI_STATUS ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, const char16_t* request,
                         const char16_t** progress, char16_t** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  const auto header = ParseHeader(request, *progress);
  if (!header) return EFI_INVALID_PARAMETER;
  ByteBuffer value;
  EFI_STATUS status = GetVariableAlloc(header->Name.data(), header->Guid, value);
  if (!EFI_ERROR(status)) status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;

  const auto convert = [&](const char16_t* blocks) {
    return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, blocks, value.data(), value.size(),
                                            results, progress);
  };
  if (header->Blocks.starts_with(u"OFFSET=")) return convert(request);
  if (!header->Blocks.empty()) {
    *progress = header->Blocks.data() - 1;
    return EFI_INVALID_PARAMETER;
  }
  const WideString whole = Formatted(u"%s&OFFSET=0&WIDTH=%x", request, value.size());
  status = whole ? convert(whole.c_str()) : EFI_OUT_OF_RESOURCES;
  *progress = header->Blocks.data();
  return status;
}

EFI_STATUS RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/,
                       const char16_t* configuration, const char16_t** progress) {
  if (!progress) return EFI_INVALID_PARAMETER;
  const auto header = ParseHeader(configuration, *progress);
  if (!header) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = CheckPathHasHandle(header->Path);
  if (!EFI_ERROR(status)) status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;

  ByteBuffer value;
  uint32_t attributes = 0;
  status = GetVariableAlloc(header->Name.data(), header->Guid, value, &attributes);
  if (status == EFI_OUT_OF_RESOURCES) return status;
  if (EFI_ERROR(status)) attributes = kStoredBootOnly;
  // Config Routing cannot say how much room it needs without a block to start from.
  if (value.empty() && !value.Resize(1)) return EFI_OUT_OF_RESOURCES;

  status = MergeIntoBlock(configuration, value, progress);
  if (EFI_ERROR(status)) return status;
  return WriteVariable(header->Name.data(), header->Guid, attributes, value);
}

EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION /*action*/,
                    EFI_QUESTION_ID /*question*/, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* /*value*/,
                    EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  return EFI_UNSUPPORTED;
}

}  // namespace

constinit const EFI_HII_CONFIG_ACCESS_PROTOCOL VARIABLE_CONFIG_ACCESS{ExtractConfig, RouteConfig,
                                                                      Callback};
