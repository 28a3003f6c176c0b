// The machine's file systems as the tools of setup offer them. A path is a volume's name, "fsN:\",
// followed by the names of directories and of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/files/volume.h"
#include "platform/vector.h"

struct VolumeEntry {
  EFI_HANDLE Handle = nullptr;
  WideString Name;            // "fs2:\", by its place in the list
  WideString DisplayName;     // "fs2:\ [512 MB]"
  WideString UsbDisplayName;  // "fs0:\ [USB 512 MB]", counting USB drives only; null for others
  bool IsUsb = false;
};

// Each tool keeps a list of its own, since one may open on top of another.
struct VOLUME_LIST {
  size_t UsbCount() const { return UsbVolumeIndex.size(); }
  const VolumeEntry& Usb(size_t ordinal) const { return Volumes[UsbVolumeIndex[ordinal]]; }

  Vector<VolumeEntry> Volumes;  // in the firmware's order
  Vector<size_t> UsbVolumeIndex;
};

// EFI_UNSUPPORTED when there is no file system. The list is empty after any failure.
EFI_STATUS RefreshVolumeList(VOLUME_LIST& list);

// The N of "fsN:".
std::optional<uint64_t> ParseVolumeNumber(std::u16string_view path);

// Null on failure.
VolumeFile OpenVolumeFile(const VOLUME_LIST& list, std::u16string_view path,
                          uint64_t mode = EFI_FILE_MODE_READ);

// Empty unless every byte could be read.
ByteBuffer ReadWholeFile(EFI_FILE_PROTOCOL& file);
ByteBuffer ReadWholeFile(const VOLUME_LIST& list, std::u16string_view path);

enum class WriteResult : uint8_t {
  Written,
  CannotCreate,  // as on a volume that is read-only
  CannotWrite,   // as on one that is full
};

// Stores a file in place of any of the same name, and leaves no partial file behind.
WriteResult WriteFileBuffer(const VOLUME_LIST& list, std::u16string_view path, ByteSpan contents);
