// LoadImage and StartImage, with host functions in the place of machine code.
#pragma once

#include "platform/uefi/image.h"
#include "tests/firmware/handle_database.h"

namespace firmware {

struct Program {
  std::function<EFI_STATUS(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable)> Entry;
  // A driver stays loaded if it starts well; an application never does. A firmware file of the
  // type EFI_FV_FILETYPE_DRIVER is a driver whatever this says.
  bool IsDriver = false;
  // The package list in the image's resources, if it has one.
  Bytes HiiResource;
  // Refused by Secure Boot: loaded, but with EFI_SECURITY_VIOLATION, and it never runs.
  bool Unsigned = false;
};

class ImageLoader : Pinned {
 public:
  struct Start {
    Path Location;
    Bytes LoadOptions;
    // Nothing while the image runs, or if it never came back.
    std::optional<EFI_STATUS> Status;
  };

  ImageLoader(HandleDatabase& handles, MemoryPool& pool, EFI_SYSTEM_TABLE& systemTable)
      : Handles_(handles), Pool_(pool), SystemTable_(systemTable) {}

  // Every StartImage, in order.
  std::vector<Start> Started;

  // Makes the bytes of an executable, to be put on a disk or into a section.
  Bytes NewExecutable(Program program);
  // Says what runs for an image with exactly these bytes.
  void Register(ByteSpan executable, Program program) {
    ByContent_[ToBytes(executable)] = std::move(program);
  }
  // Says what runs for a firmware file, whatever its code section holds.
  void Register(const EFI_GUID& file, Program program) {
    ByFile_[ToBytes(BytesOf(file))] = std::move(program);
  }

  // A handle with Loaded Image, as if `location` had been loaded, for a test that calls an entry
  // point itself.
  EFI_HANDLE NewImageHandle(const Path& location, Program program = {});

  size_t LoadedCount() const { return Images_.size(); }

  EFI_STATUS LoadImage(bool bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                       const void* source, size_t sourceSize, EFI_HANDLE* image);
  EFI_STATUS StartImage(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData);
  EFI_STATUS UnloadImage(EFI_HANDLE image);

 private:
  struct Image {
    Program Code;
    Path Location;
    Path FilePath;
    EFI_LOADED_IMAGE_PROTOCOL Loaded{};
    bool WasStarted = false;
  };

  template <typename Protocol>
  Protocol* FindSource(const Path& location, Path& rest);

  EFI_STATUS Identify(bool bootPolicy, const Path& location, ByteSpan source, Program& program);
  EFI_STATUS Fetch(bool bootPolicy, const Path& location, Bytes& executable);
  void Remove(EFI_HANDLE image);

  HandleDatabase& Handles_;
  MemoryPool& Pool_;
  EFI_SYSTEM_TABLE& SystemTable_;
  std::map<Bytes, Program> ByContent_;
  std::map<Bytes, Program> ByFile_;
  std::map<EFI_HANDLE, Image> Images_;
};

}  // namespace firmware
