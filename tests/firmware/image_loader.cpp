#include "tests/firmware/image_loader.h"

#include "platform/services.h"
#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/storage.h"

namespace firmware {
namespace {

EFI_STATUS ReadWhole(EFI_FILE_PROTOCOL* file, Bytes& data) {
  uint64_t size = 0;
  if (EFI_ERROR(file->SetPosition(file, kEndOfFilePosition))) return EFI_NOT_FOUND;  // A folder.
  file->GetPosition(file, &size);
  file->SetPosition(file, 0);
  data.resize(size);
  return file->Read(file, &size, data.data());
}

EFI_STATUS ReadFromFileSystem(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* volume, const Path& rest,
                              Bytes& data) {
  EFI_FILE_PROTOCOL* root = nullptr;
  EFI_STATUS status = volume->OpenVolume(volume, &root);
  if (EFI_ERROR(status)) return status;
  EFI_FILE_PROTOCOL* file = nullptr;
  status = root->Open(root, &file, rest.FileName().c_str(), EFI_FILE_MODE_READ, 0);
  root->Close(root);
  if (EFI_ERROR(status)) return status;
  status = ReadWhole(file, data);
  file->Close(file);
  return status;
}

EFI_STATUS ReadFromLoadFile(EFI_LOAD_FILE_PROTOCOL* device, const Path& rest, bool bootPolicy,
                            Bytes& data) {
  size_t size = 0;
  const EFI_STATUS status = device->LoadFile(device, rest.Get(), bootPolicy, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_NOT_FOUND;
  data.resize(size);
  return device->LoadFile(device, rest.Get(), bootPolicy, &size, data.data());
}

EFI_STATUS ReadFromVolume(const EFI_FIRMWARE_VOLUME2_PROTOCOL* volume, const Path& rest,
                          MemoryPool& pool, Bytes& data) {
  const auto name = rest.FirmwareFileName();
  if (!name) return EFI_NOT_FOUND;
  void* code = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      volume->ReadSection(volume, &*name, EFI_SECTION_PE32, 0, &code, &size, &authentication);
  if (EFI_ERROR(status)) return status;
  data = ToBytes({static_cast<const uint8_t*>(code), size});
  return pool.FreePool(code);
}

bool IsDriverFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL* volume, const EFI_GUID& name) {
  size_t size = 0;
  EFI_FV_FILETYPE type = EFI_FV_FILETYPE_ALL;
  EFI_FV_FILE_ATTRIBUTES attributes = 0;
  uint32_t authentication = 0;
  if (volume) volume->ReadFile(volume, &name, nullptr, &size, &type, &attributes, &authentication);
  return type == EFI_FV_FILETYPE_DRIVER;
}

}  // namespace

Bytes ImageLoader::NewExecutable(Program program) {
  const Bytes executable = ToBytes(AsBytes("MZ host program " + std::to_string(ByContent_.size())));
  Register(executable, std::move(program));
  return executable;
}

EFI_HANDLE ImageLoader::NewImageHandle(const Path& location, Program program) {
  EFI_HANDLE device = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL* rest = location.Get();
  Handles_.LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &rest, &device);

  EFI_HANDLE handle = NewToken();
  Image& image = Images_[handle] = {std::move(program), location, Path{rest}};
  image.Loaded.Revision = EFI_LOADED_IMAGE_PROTOCOL_REVISION;
  image.Loaded.SystemTable = &SystemTable_;
  image.Loaded.DeviceHandle = device;
  image.Loaded.FilePath = image.FilePath.Get();
  image.Loaded.ImageCodeType = image.Code.IsDriver ? EfiBootServicesCode : EfiLoaderCode;
  image.Loaded.ImageDataType = image.Code.IsDriver ? EfiBootServicesData : EfiLoaderData;

  Handles_.Install(&image.Loaded, handle);
  Handles_.Install(kLoadedImageDevicePathGuid, image.Location.Get(), handle);
  if (!image.Code.HiiResource.empty())
    Handles_.Install(kHiiPackageListProtocolGuid, image.Code.HiiResource.data(), handle);
  return handle;
}

EFI_STATUS ImageLoader::LoadImage(bool bootPolicy, EFI_HANDLE parent,
                                  const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                                  size_t sourceSize, EFI_HANDLE* image) {
  if (!image || !Images_.contains(parent)) return EFI_INVALID_PARAMETER;
  if (!path && !source) return EFI_NOT_FOUND;
  const Path location{path};
  Program program;
  const EFI_STATUS status =
      Identify(bootPolicy, location, {static_cast<const uint8_t*>(source), source ? sourceSize : 0},
               program);
  if (EFI_ERROR(status)) return status;
  if (Pool_.Failures.NextFails()) return EFI_OUT_OF_RESOURCES;
  const bool refused = program.Unsigned;
  if (refused) program.Entry = nullptr;
  *image = NewImageHandle(location, std::move(program));
  Images_.at(*image).Loaded.ParentHandle = parent;
  return refused ? EFI_SECURITY_VIOLATION : EFI_SUCCESS;
}

EFI_STATUS ImageLoader::StartImage(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData) {
  const auto found = Images_.find(image);
  if (found == Images_.end() || !found->second.Code.Entry ||
      std::exchange(found->second.WasStarted, true))
    return EFI_INVALID_PARAMETER;
  const Image& running = found->second;
  const size_t record = Started.size();
  Started.push_back({running.Location,
                     ToBytes({static_cast<const uint8_t*>(running.Loaded.LoadOptions),
                              running.Loaded.LoadOptionsSize}),
                     {}});

  // All images share platform/'s globals here, so one that leaves must not leave its handle there.
  EFI_HANDLE caller = gImageHandle;
  const EFI_STATUS status = running.Code.Entry(image, &SystemTable_);
  Started.at(record).Status = status;
  if (EFI_ERROR(status) || !running.Code.IsDriver) {
    Remove(image);
    gImageHandle = caller;
  }
  if (exitDataSize) *exitDataSize = 0;
  if (exitData) *exitData = nullptr;
  return status;
}

EFI_STATUS ImageLoader::UnloadImage(EFI_HANDLE image) {
  if (!Images_.contains(image)) return EFI_INVALID_PARAMETER;
  if (const Image& loaded = Images_.at(image); loaded.WasStarted) {
    const EFI_STATUS status = loaded.Loaded.Unload ? loaded.Loaded.Unload(image) : EFI_UNSUPPORTED;
    if (EFI_ERROR(status)) return status;
  }
  Remove(image);
  return EFI_SUCCESS;
}

template <typename Protocol>
Protocol* ImageLoader::FindSource(const Path& location, Path& rest) {
  const EFI_DEVICE_PATH_PROTOCOL* remaining = location.Get();
  EFI_HANDLE device = nullptr;
  if (EFI_ERROR(Handles_.LocateDevicePath(&Protocol::kGuid, &remaining, &device))) return nullptr;
  rest = Path{remaining};
  return Handles_.Get<Protocol>(device);
}

EFI_STATUS ImageLoader::Identify(bool bootPolicy, const Path& location, ByteSpan source,
                                 Program& program) {
  Bytes executable = ToBytes(source);
  if (!source.data()) {
    if (const EFI_STATUS status = Fetch(bootPolicy, location, executable); EFI_ERROR(status))
      return status;
  }
  const EFI_GUID file = location.FirmwareFileName().value_or(kZeroGuid);
  if (const auto byFile = ByFile_.find(ToBytes(BytesOf(file))); byFile != ByFile_.end()) {
    program = byFile->second;
  } else if (const auto byContent = ByContent_.find(executable); byContent != ByContent_.end()) {
    program = byContent->second;
  } else {
    return EFI_LOAD_ERROR;
  }
  Path rest;
  if (IsDriverFile(FindSource<EFI_FIRMWARE_VOLUME2_PROTOCOL>(location, rest), file))
    program.IsDriver = true;
  return EFI_SUCCESS;
}

EFI_STATUS ImageLoader::Fetch(bool bootPolicy, const Path& location, Bytes& executable) {
  Path rest;
  if (const auto* volume = FindSource<EFI_FIRMWARE_VOLUME2_PROTOCOL>(location, rest))
    return ReadFromVolume(volume, rest, Pool_, executable);
  if (auto* volume = FindSource<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(location, rest))
    return ReadFromFileSystem(volume, rest, executable);
  if (auto* device = FindSource<EFI_LOAD_FILE_PROTOCOL>(location, rest))
    return ReadFromLoadFile(device, rest, bootPolicy, executable);
  return EFI_NOT_FOUND;
}

// What the image installed on its own handle stays, as on real firmware, for a test to find.
void ImageLoader::Remove(EFI_HANDLE image) {
  Image& leaving = Images_.at(image);
  Handles_.UninstallProtocolInterface(image, &kHiiPackageListProtocolGuid,
                                      leaving.Code.HiiResource.data());
  Handles_.UninstallProtocolInterface(image, &kLoadedImageDevicePathGuid, leaving.Location.Get());
  Handles_.UninstallProtocolInterface(image, &EFI_LOADED_IMAGE_PROTOCOL::kGuid, &leaving.Loaded);
  Images_.erase(image);
}

}  // namespace firmware
