#include "update/capsule.h"

#include "platform/bios_capsule.h"
#include "platform/hob.h"
#include "platform/variable.h"

namespace {

// The GUID of the header that an operating system puts around the image.
EFI_GUID ReadOuterGuid() {
  constexpr EFI_GUID kVariableGuid{
      0x8E99C26B, 0x2C18, 0x44CE, {0x9F, 0x89, 0x1D, 0x93, 0x48, 0x57, 0xCE, 0xA2}};
  constexpr EFI_GUID kDefault{
      0xBCC25DD6, 0xAFA3, 0x5269, {0x98, 0xCC, 0x4F, 0x5A, 0x48, 0x15, 0x20, 0x86}};
  return ReadVariable<EFI_GUID>(u"FwUpdCapGuid", kVariableGuid).value_or(kDefault);
}

ByteSpan WithoutOuterHeader(ByteSpan capsule, const EFI_GUID& outer) {
  const auto header = ReadAt<EFI_CAPSULE_HEADER>(capsule, 0);
  if (!header || EFI_GUID{header->CapsuleGuid} != outer) return capsule;
  return capsule.subspan(std::min<size_t>(header->HeaderSize, capsule.size()));
}

bool IsWholeBiosCapsule(ByteSpan image) {
  const auto header = ReadAt<EFI_CAPSULE_HEADER>(image, 0);
  return header && EFI_GUID{header->CapsuleGuid} == BIOS_CAPSULE_HEADER::kGuid &&
         header->CapsuleImageSize <= image.size();
}

}  // namespace

ByteSpan FindUpdateCapsule() {
  const EFI_GUID outer = ReadOuterGuid();
  for (const auto* hob = FindNextCapsuleHob(GetHobList()); hob;
       hob = FindNextCapsuleHob(&hob->Header)) {
    const ByteSpan capsule{reinterpret_cast<const uint8_t*>(hob->BaseAddress), hob->Length};
    const ByteSpan image = WithoutOuterHeader(capsule, outer);
    if (IsWholeBiosCapsule(image)) return image;
  }
  return {};
}
