#include "engine/forms/export.h"

#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "platform/device_path.h"
#include "platform/protocol.h"

namespace {

// Texts that conditions compare at every repaint: a driver's device path as text, and the device
// paths that references spell. Converting or fetching one allocates, so each is kept until the
// form set of its handle changes.
struct FormSetText {
  EFI_HII_HANDLE Handle;
  EFI_STRING_ID Id;  // kDriverPathId for the driver's own device path
  WideString Text;
};
constexpr EFI_STRING_ID kDriverPathId = 0;  // no string has it
constinit Vector<FormSetText> gFormSetTexts;

template <typename Make>
std::u16string_view KeptText(EFI_HII_HANDLE handle, EFI_STRING_ID id, Make make) {
  for (const FormSetText& kept : gFormSetTexts) {
    if (kept.Handle == handle && kept.Id == id) return kept.Text.view();
  }
  if (!gFormSetTexts.Append({handle, id, make()})) return {};
  return gFormSetTexts.back().Text.view();
}

// Asks for the size, and then for the items.
template <typename Item, typename Query>
EFI_STATUS Fetch(Vector<Item>& items, Query query) {
  size_t size = 0;
  EFI_STATUS status = query(&size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  if (!items.Resize(size / sizeof(Item))) return EFI_OUT_OF_RESOURCES;
  status = query(&size, items.data());
  items.Truncate(EFI_ERROR(status) ? 0 : size / sizeof(Item));
  return status;
}

std::optional<ByteSpan> FindFormsPackage(ByteSpan list) {
  ByteReader reader{list};
  if (!reader.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER))) return std::nullopt;
  while (const auto header = reader.Peek<EFI_HII_PACKAGE_HEADER>()) {
    if (header->Type == EFI_HII_PACKAGE_END || header->Length < sizeof(*header)) break;
    const auto package = reader.ReadBytes(header->Length);
    if (!package || header->Type == EFI_HII_PACKAGE_FORMS) return package;
  }
  return std::nullopt;
}

}  // namespace

EFI_STATUS ExportFormPackage(EFI_HII_HANDLE handle, Ref<IfrPackage>& package) {
  // To the database, a null handle means all of its lists.
  if (!handle) return EFI_NOT_FOUND;
  ByteBuffer list;
  EFI_STATUS status = Fetch(list, [handle](size_t* size, uint8_t* buffer) {
    return gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, size,
                                            reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(buffer));
  });
  if (status == EFI_OUT_OF_RESOURCES) return status;
  const auto forms = FindFormsPackage(list);
  if (!forms) return EFI_NOT_FOUND;

  Ref<IfrPackage> loaded;
  status = IfrPackage::Load(*forms, loaded);
  if (EFI_ERROR(status)) return status;
  if (!loaded->First().Is(EFI_IFR_FORM_SET_OP)) return EFI_NOT_FOUND;
  package = loaded;
  return EFI_SUCCESS;
}

EFI_STATUS ListAllPackageLists(Vector<EFI_HII_HANDLE>& handles) {
  const EFI_STATUS status = Fetch(handles, [](size_t* size, EFI_HII_HANDLE* buffer) {
    return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                          buffer);
  });
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

EFI_HANDLE GetHiiDriverHandle(EFI_HII_HANDLE handle) {
  EFI_HANDLE driver = nullptr;
  if (!handle || EFI_ERROR(gHiiDatabase->GetPackageListHandle(gHiiDatabase, handle, &driver))) {
    return nullptr;
  }
  return driver;
}

bool HasDevicePathText(EFI_HII_HANDLE handle, std::u16string_view text) {
  if (text.empty()) return false;
  return KeptText(handle, kDriverPathId, [handle] {
           const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
           const DevicePathView path = DevicePathOf(GetHiiDriverHandle(handle));
           if (!converter || !path.IsValid()) return WideString{};
           return WideString::Adopt(converter->ConvertDevicePathToText(path.get(), false, false));
         }) == text;
}

std::u16string_view KeptHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kDriverPathId) return {};
  return KeptText(handle, id, [handle, id] { return FetchHiiString(handle, id); });
}

void ForgetFormSetTexts(EFI_HII_HANDLE handle) {
  gFormSetTexts.RemoveIf(
      [handle](const FormSetText& kept) { return !handle || kept.Handle == handle; });
}

SETUP_FORM_SET ReadFormSetClassIds(IfrOp formSet) {
  // An extension opcode with a kind and a value; its GUID is not looked at.
  struct [[gnu::packed]] Extension {
    EFI_IFR_GUID Header;
    uint8_t Kind;
    uint16_t Value;
  };
  constexpr uint8_t kClass = 3;
  constexpr uint8_t kSubclass = 4;

  SETUP_FORM_SET identity{formSet.As<EFI_IFR_FORM_SET>().Guid, 0, 0};
  for (const IfrOp op : formSet.Descendants()) {
    if (!op.Is(EFI_IFR_GUID_OP)) continue;
    const auto extension = op.As<Extension>();
    if (extension.Kind == kClass) identity.Class = extension.Value;
    if (extension.Kind != kSubclass) continue;
    identity.Subclass = extension.Value;
    break;
  }
  return identity;
}
