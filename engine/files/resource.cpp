#include "engine/files/resource.h"

#include "engine/files/sources.h"
#include "gfx/upcalls.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"
#include "platform/uefi/storage.h"

namespace {

constexpr std::string_view kFileScheme = "file://";

// Whether the path begins "fsN:\".
bool NamesItsVolume(std::string_view path) {
  constexpr std::string_view kDevice = "fs";
  if (!StartsWithIgnoringCase(path, kDevice)) return false;
  path.remove_prefix(kDevice.size());
  return ParseUnsigned(TakeUpTo(path, ':')) && path.starts_with('\\');
}

File OpenOnAnyVolume(std::string_view path) {
  const AsciiString fromRoot = Formatted("\\%a", path);
  if (!fromRoot) return nullptr;

  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  EFI_HANDLE ownVolume = image ? image->DeviceHandle : nullptr;
  if (File file = OpenFileOnVolume(ownVolume, fromRoot)) return file;
  if (NamesItsVolume(path)) return OpenFileByPath(path);

  for (EFI_HANDLE volume : LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (volume == ownVolume) continue;
    if (File file = OpenFileOnVolume(volume, fromRoot)) return file;
  }
  return nullptr;
}

}  // namespace

File OpenResourceStream(std::string_view name) {
  if (StartsWithIgnoringCase(name, kFileScheme)) {
    return OpenOnAnyVolume(name.substr(kFileScheme.size()));
  }
  return name == kBuiltInFontName ? OpenBytes(gfx::BuiltInFontData()) : nullptr;
}

ByteBuffer ReadResource(std::string_view name) {
  const File file = OpenResourceStream(name);
  ByteBuffer bytes;
  if (!file || !bytes.Resize(file->Size()) || EFI_ERROR(file->Read(bytes))) return {};
  return bytes;
}
