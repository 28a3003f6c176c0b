#include "engine/questions/config_access.h"

#include "engine/forms/export.h"
#include "engine/hii/config_hex.h"
#include "engine/hii/protocols.h"
#include "engine/questions/callback_context.h"
#include "engine/tables/tables.h"
#include "platform/device_path.h"
#include "platform/format.h"

namespace {

using View = std::u16string_view;

// A network card's own settings, which setup shows but must never write back.
constexpr View kUndiDataName = u"UndiNVData";
constexpr EFI_GUID kUndiDataGuid{
    0xA31ABB16, 0xC627, 0x475B, {0x98, 0x8E, 0x7E, 0xE0, 0x77, 0x67, 0x40, 0xF3}};

bool SkipPast(View& text, View tag) {
  const size_t position = text.find(tag);
  if (position != View::npos) text.remove_prefix(position + tag.size());
  return position != View::npos;
}

// The settings of a response: what follows its header, up to the header of any alternative set.
std::optional<View> FindSettings(View response) {
  if (!response.starts_with(u"GUID=") || !SkipPast(response, u"&NAME=") ||
      !SkipPast(response, u"&PATH=")) {
    return std::nullopt;
  }
  return response.substr(0, response.find(u"&GUID="));
}

// Some drivers answer with other blocks than were asked for, so each is placed by its own offset,
// and what lies outside the bytes asked for is dropped. The blocks before a malformed one count.
bool DecodeBlocks(View settings, size_t offset, MutableByteSpan value) {
  bool found = false;
  ConfigBlockReader blocks{settings};
  while (const std::optional<ConfigBlock> block = blocks.Next()) {
    const uint64_t first = std::max<uint64_t>(block->Offset, offset);
    const uint64_t end = std::min<uint64_t>(block->Offset + block->Width, offset + value.size());
    if (first >= end) continue;

    // The last digits are the block's first byte.
    View digits = block->Digits;
    digits.remove_suffix(
        std::min<uint64_t>(digits.size(), (first - block->Offset) * kDigitsPerByte));
    HexTextToBytes(digits, value.subspan(first - offset, end - first));
    found = true;
  }
  return found;
}

bool DecodeNamedValue(View settings, const SETUP_VARIABLE& variable, MutableByteSpan value) {
  const View name = variable.NameView();
  while (SkipPast(settings, u"&")) {
    if (!settings.starts_with(name) || !settings.substr(name.size()).starts_with(u'=')) continue;
    const auto decode = variable.Has(kVariableHoldsText) ? HexTextToUtf16Units : HexTextToBytes;
    decode(settings.substr(name.size() + 1), value);
    return true;
  }
  return false;
}

// The header, and the name or the range of the bytes that are meant.
EFI_STATUS BuildRequest(const SETUP_VARIABLE& variable, size_t offset, size_t width,
                        WideString& request) {
  const EFI_STATUS status = GetConfigHeader(variable, request);
  if (EFI_ERROR(status)) return status;
  const WideString tail = variable.Has(kVariableNameValue)
                              ? Formatted(u"&%s", variable.NameView())
                              : Formatted(u"&OFFSET=%x&WIDTH=%x", offset, width);
  return tail && request.Append(tail) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

bool AppendText(WideString& request, ByteSpan data) {
  SecretString text = WideString::Allocate(data.size() / sizeof(char16_t));
  CopyBytes(AsMutableBytes(text), data);
  text.TrimToTerminator();
  return text && StringToConfigHex(request, text);
}

bool AppendValue(WideString& request, const SETUP_VARIABLE& variable, ByteSpan data) {
  if (!variable.Has(kVariableNameValue)) {
    return request.Append(u"&VALUE=") && BytesToHexText(request, data);
  }
  const auto encode = variable.Has(kVariableHoldsText) ? AppendText : BytesToHexText;
  return request.Append(u'=') && encode(request, data) && request.Append(u'&');
}

EFI_STATUS ExtractConfig(uint32_t index, const WideString& request, WideString& response) {
  const SETUP_VARIABLE& variable = *GetSetupVariable(index);
  const DriverCall call{{variable.HiiHandle, index}};
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EFI_STATUS status = EFI_UNSUPPORTED;
  if (!variable.Has(kVariableNameValue)) {
    status =
        gHiiConfigRouting->ExtractConfig(gHiiConfigRouting, request.c_str(), &progress, &results);
  } else if (const auto* access = FindConfigAccess(variable.HiiHandle)) {
    status = access->ExtractConfig(access, request.c_str(), &progress, &results);
  }
  if (!EFI_ERROR(status)) response = WideString::Adopt(results);
  return status;
}

}  // namespace

EFI_STATUS GetConfigHeader(const SETUP_VARIABLE& variable, WideString& header) {
  const DevicePathView path = DevicePathOf(GetHiiDriverHandle(variable.HiiHandle));
  if (!path.IsValid()) return EFI_NOT_FOUND;
  header = WideString::Copy(u"GUID=");
  const bool complete = header && BytesToConfigHex(header, BytesOf(variable.Guid)) &&
                        header.Append(u"&NAME=") &&
                        StringToConfigHex(header, variable.NameView()) &&
                        header.Append(u"&PATH=") && BytesToConfigHex(header, path.Bytes());
  return complete ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

bool DecodeConfigResponse(std::u16string_view response, const SETUP_VARIABLE& variable,
                          size_t offset, MutableByteSpan value) {
  const auto settings = FindSettings(response);
  if (!settings) return false;
  return variable.Has(kVariableNameValue) ? DecodeNamedValue(*settings, variable, value)
                                          : DecodeBlocks(*settings, offset, value);
}

EFI_STATUS ReadQuestionThroughConfig(uint32_t variable, size_t offset, size_t width,
                                     ByteBuffer& value) {
  const SETUP_VARIABLE* record = GetSetupVariable(variable);
  if (!record || width == 0) return EFI_INVALID_PARAMETER;
  WideString request;
  SecretString response;
  EFI_STATUS status = BuildRequest(*record, offset, width, request);
  if (!EFI_ERROR(status)) status = ExtractConfig(variable, request, response);
  if (EFI_ERROR(status)) return status;

  ByteBuffer decoded;
  if (!decoded.Resize(width)) return EFI_OUT_OF_RESOURCES;
  if (!DecodeConfigResponse(response, *record, offset, decoded)) return EFI_NOT_FOUND;
  value = std::move(decoded);
  return EFI_SUCCESS;
}

EFI_STATUS WriteVariableThroughConfig(uint32_t variable, ByteSpan data) {
  const SETUP_VARIABLE* record = GetSetupVariable(variable);
  if (!record) return EFI_INVALID_PARAMETER;
  if (record->Guid == kUndiDataGuid && record->NameView() == kUndiDataName) return EFI_SUCCESS;

  SecretString request;
  const EFI_STATUS status = BuildRequest(*record, 0, data.size(), request);
  if (EFI_ERROR(status)) return status;
  if (!AppendValue(request, *record, data)) return EFI_OUT_OF_RESOURCES;

  const DriverCall call{{record->HiiHandle, variable}};
  const char16_t* progress = nullptr;
  return gHiiConfigRouting->RouteConfig(gHiiConfigRouting, request.c_str(), &progress);
}
