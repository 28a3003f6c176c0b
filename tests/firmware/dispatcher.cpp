#include "tests/firmware/dispatcher.h"

#include "tests/firmware/machine.h"

namespace firmware {

VolumeDispatcher::VolumeDispatcher(HandleDatabase& handles, MemoryPool& pool, ImageLoader& images,
                                   ConfigurationTables& tables)
    : Handles_(handles), Pool_(pool), Images_(images) {
  Services_.Dispatch = [] { return Machine::Current().Volumes.Dispatch(); };
  Services_.Schedule = Unsupported;
  Services_.Trust = Unsupported;
  Services_.ProcessFirmwareVolume = [](const void* header, size_t size, EFI_HANDLE* handle) {
    return Machine::Current().Volumes.ProcessFirmwareVolume(header, size, handle);
  };
  tables.Install(&EFI_DXE_SERVICES::kGuid, &Services_);
}

PublishedVolume* VolumeDispatcher::Add(ByteSpan image) {
  auto files = ParseVolume(image);
  if (!files) return nullptr;
  PublishedVolume& volume = Volumes_.emplace_back(Handles_, Pool_, image, std::move(*files));
  for (const FirmwareFile& file : volume.Files) {
    if (file.Type == EFI_FV_FILETYPE_DRIVER)
      Waiting_.push_back(volume.Location.FirmwareFile(file.Name));
  }
  return &volume;
}

EFI_STATUS VolumeDispatcher::ProcessFirmwareVolume(const void* header, size_t size,
                                                   EFI_HANDLE* handle) {
  if (!header || !handle) return EFI_INVALID_PARAMETER;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  const PublishedVolume* volume = Add({static_cast<const uint8_t*>(header), size});
  if (!volume) return EFI_VOLUME_CORRUPTED;
  *handle = volume->Handle();
  return EFI_SUCCESS;
}

// A driver that fails to start still counts as dispatched.
EFI_STATUS VolumeDispatcher::Dispatch() {
  EFI_STATUS status = EFI_NOT_FOUND;
  while (!Waiting_.empty()) {
    const Path path = std::move(Waiting_.front());
    Waiting_.pop_front();
    EFI_HANDLE image = nullptr;
    if (EFI_ERROR(Images_.LoadImage(false, Machine::Current().ImageHandle, path.Get(), nullptr, 0,
                                    &image)))
      continue;
    Images_.StartImage(image, nullptr, nullptr);
    status = EFI_SUCCESS;
  }
  return status;
}

}  // namespace firmware
