#include "tests/firmware/configuration_tables.h"

namespace firmware {
namespace {

constexpr size_t kHobListCapacity = size_t{64} << 10;
constexpr size_t kHobAlignment = 8;
constexpr EFI_HOB_GENERIC_HEADER kEndHob{EFI_HOB_TYPE_END_OF_HOB_LIST,
                                         sizeof(EFI_HOB_GENERIC_HEADER), 0};

}  // namespace

EFI_STATUS ConfigurationTables::Install(const EFI_GUID* guid, void* table) {
  if (!guid) return EFI_INVALID_PARAMETER;
  const EFI_GUID name = *guid;
  const size_t removed =
      std::erase_if(Entries_, [&](const auto& entry) { return entry.VendorGuid == name; });
  if (table) Entries_.push_back({name, table});
  SystemTable_.ConfigurationTable = Entries_.data();
  SystemTable_.NumberOfTableEntries = Entries_.size();
  return table || removed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

HobList::HobList(ConfigurationTables& tables) : List_(kHobListCapacity) {
  EFI_HOB_HANDOFF_INFO_TABLE handoff{};
  handoff.Version = EFI_HOB_HANDOFF_TABLE_VERSION;
  Add(EFI_HOB_TYPE_HANDOFF, BytesOf(handoff).subspan(sizeof(handoff.Header)));
  tables.Install(&kHobListGuid, List_.data());
}

void HobList::SetBootMode(EFI_BOOT_MODE mode) {
  WriteAt(List_, offsetof(EFI_HOB_HANDOFF_INFO_TABLE, BootMode), mode);
}

void HobList::AddGuidHob(const EFI_GUID& name, ByteSpan data) {
  Bytes body = ToBytes(BytesOf(name));
  Append(body, data);
  Add(EFI_HOB_TYPE_GUID_EXTENSION, body);
}

void HobList::Add(uint16_t type, ByteSpan body) {
  const size_t length = AlignUp(sizeof(EFI_HOB_GENERIC_HEADER) + body.size(), kHobAlignment);
  if (!WriteAt(List_, EndOffset_ + length, kEndHob)) Fault("the HOB list is full");
  WriteAt(List_, EndOffset_, EFI_HOB_GENERIC_HEADER{type, static_cast<uint16_t>(length), 0});
  std::copy(body.begin(), body.end(), &List_[EndOffset_ + sizeof(EFI_HOB_GENERIC_HEADER)]);
  EndOffset_ += length;
  WriteAt(List_, offsetof(EFI_HOB_HANDOFF_INFO_TABLE, EfiEndOfHobList),
          reinterpret_cast<uintptr_t>(&List_[EndOffset_]));
}

}  // namespace firmware
