#include "board/image_provider.h"

#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/protocols/image_provider.h"

namespace board {
namespace {

// A package is a 32-bit count, that many entries, and the picture files (tools/build_pictures.py).
struct [[gnu::packed]] PACKAGE_ENTRY {
  uint32_t Id;
  uint32_t Offset;
  uint32_t Size;
};
static_assert(sizeof(PACKAGE_ENTRY) == 12);

// The setup has one package open at a time.
constinit EFI_GUID gOpenPackageName{};
constinit ByteBuffer gOpenPackage;

std::optional<ByteSpan> FindPicture(ByteSpan package, uint32_t id) {
  ByteReader reader{package};
  for (uint32_t left = reader.Read<uint32_t>().value_or(0); left != 0; --left) {
    const auto entry = reader.Read<PACKAGE_ENTRY>();
    if (!entry) break;
    if (entry->Id == id) return Slice(package, entry->Offset, entry->Size);
  }
  return std::nullopt;
}

EFI_STATUS OpenPackage(const EFI_GUID* package) {
  gOpenPackageName = *package;
  gOpenPackage = ReadFvFileRawSection(*package);
  return gOpenPackage.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS ClosePackage(const EFI_GUID* package) {
  if (*package != gOpenPackageName) return EFI_NOT_FOUND;
  gOpenPackage.Clear();
  return EFI_SUCCESS;
}

EFI_STATUS GetImage(const EFI_GUID* package, uint32_t id, const uint8_t** data, size_t* size) {
  const auto picture = *package == gOpenPackageName ? FindPicture(gOpenPackage, id) : std::nullopt;
  if (!picture) return EFI_NOT_FOUND;
  *data = picture->data();
  *size = picture->size();
  return EFI_SUCCESS;
}

// Each frame of a series has an id of its own in our packages.
EFI_STATUS GetIndexedImage(const EFI_GUID* package, uint32_t id, uint32_t, uint32_t,
                           const uint8_t** data, size_t* size) {
  return GetImage(package, id, data, size);
}

constinit IMAGE_PROVIDER_PROTOCOL gImageProvider{
    .OpenPackage = OpenPackage,
    .GetImage = GetImage,
    .ClosePackage = ClosePackage,
    .GetIndexedImage = GetIndexedImage,
};

}  // namespace

EFI_STATUS InstallImageProvider() { return InstallProtocol(&gImageProvider); }

}  // namespace board
