#include "engine/variables/browser_data.h"

#include "engine/boot_options.h"
#include "engine/form_browser.h"
#include "engine/hii/config_hex.h"
#include "engine/hii/protocols.h"
#include "engine/questions/callback_context.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "platform/format.h"
#include "platform/protocol.h"

namespace {

// Config Routing wants a header in front of the blocks, though it only converts them.
constexpr std::u16string_view kHeaderToNowhere =
    u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00";

// Two drivers may use the same GUID and name; the one that is being called means its own.
uint32_t FindBufferStore(const EFI_GUID& guid, std::u16string_view name) {
  uint32_t found = kNoVariable;
  for (uint32_t index = 0; const SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    if (variable->Has(kVariableEfiStore | kVariableNameValue | kVariablePrivate)) continue;
    if (variable->Guid != guid || variable->NameView() != name) continue;
    found = index;
    if (variable->HiiHandle == GetCallbackContext().HiiHandle) break;
  }
  return found;
}

// All or nothing: a block that is malformed or does not fit the variable refuses the whole call.
bool DecodeBlocks(std::u16string_view text, MutableByteSpan data) {
  ConfigBlockReader blocks{text};
  bool any = false;
  while (const std::optional<ConfigBlock> block = blocks.Next()) {
    const auto bytes = Slice(data, block->Offset, block->Width);
    if (!bytes || !HexTextToBytes(block->Digits, *bytes)) return false;
    any = true;
  }
  return any && !blocks.Malformed();
}

// Turns blocks into the request for those same blocks.
WideString StripValueFields(std::u16string_view blocks) {
  WideString request = WideString::Copy(kHeaderToNowhere);
  while (request && !blocks.empty()) {
    const auto [name, value] = TakeConfigField(blocks);
    if (name == u"VALUE") continue;
    const WideString field = Formatted(u"&%s=%s", name, value);
    if (!field || !request.Append(field.view())) return {};
  }
  return request;
}

EFI_STATUS RetrieveBlocks(const EFI_FORM_BROWSER2_PROTOCOL& browser, const EFI_GUID& guid,
                          const char16_t* name, WideString& blocks) {
  size_t size = 0;
  EFI_STATUS status = browser.BrowserCallback(&browser, &size, nullptr, true, &guid, name);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  blocks = WideString::Allocate(size / sizeof(char16_t));
  if (!blocks) return EFI_OUT_OF_RESOURCES;
  status = browser.BrowserCallback(&browser, &size, blocks.data(), true, &guid, name);
  blocks.TrimToTerminator();
  return status;
}

}  // namespace

EFI_STATUS FindBrowserVariable(const EFI_GUID* guid, const char16_t* name, uint32_t& index) {
  if (guid && !name) return EFI_NOT_FOUND;
  index = guid ? FindBufferStore(*guid, name) : GetCallbackContext().Variable;
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable) return EFI_NOT_FOUND;
  if (variable->Has(kVariableEfiStore)) return EFI_INVALID_PARAMETER;
  if (CachedVariable(index).empty()) return EFI_NOT_FOUND;
  return variable->Has(kVariableNameValue) ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

WideString GetPendingBlocks(uint32_t index) {
  const ByteSpan value = CachedVariable(index);
  WideString block = Formatted(u"OFFSET=0&WIDTH=%x&VALUE=", value.size());
  return block && BytesToHexText(block, value) ? std::move(block) : WideString{};
}

EFI_STATUS SetPendingBlocks(uint32_t index, std::u16string_view blocks) {
  if (index == kLegacyDevOrderVariable && !FindBootOption(gCurrentLegacyGroup.value_or(0))) {
    return EFI_NOT_FOUND;
  }
  ByteBuffer value = CopyCachedVariable(index);
  if (value.empty()) return EFI_OUT_OF_RESOURCES;
  return DecodeBlocks(blocks, value) ? SetCachedVariable(index, value) : EFI_INVALID_PARAMETER;
}

EFI_STATUS SetBrowserVariableData(ByteSpan block, const EFI_GUID& guid, const char16_t* name) {
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  if (!browser || EFI_ERROR(LocateHiiProtocols())) return EFI_NOT_FOUND;

  WideString pending;
  EFI_STATUS status = RetrieveBlocks(*browser, guid, name, pending);
  if (EFI_ERROR(status) || !pending) return status;
  const WideString request = StripValueFields(pending);
  if (!request) return EFI_OUT_OF_RESOURCES;

  PoolPtr<char16_t> blocks;
  const char16_t* progress = nullptr;
  status = gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request.c_str(), block.data(),
                                            block.size(), OutPtr(blocks), &progress);
  if (EFI_ERROR(status)) return status;
  size_t size = (ViewOf(blocks.get()).size() + 1) * sizeof(char16_t);
  return browser->BrowserCallback(browser, &size, blocks.get(), false, &guid, name);
}
