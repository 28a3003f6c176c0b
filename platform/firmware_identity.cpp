#include "platform/firmware_identity.h"

#include "platform/firmware_file.h"
#include "platform/settings.h"

FIRMWARE_IDENTITY ReadFirmwareIdentity() {
  const auto stored =
      ReadAt<FIRMWARE_IDENTITY>(ReadFvFileRawSection(FIRMWARE_IDENTITY::kFileGuid), 0);
  FIRMWARE_IDENTITY identity{};
  CopyText(identity.Model, stored ? UpToTerminator(stored->Model) : kBoardModel);
  CopyText(identity.MajorVersion, stored ? UpToTerminator(stored->MajorVersion) : kMajorVersion);
  CopyText(identity.MinorVersion, stored ? UpToTerminator(stored->MinorVersion) : kMinorVersion);
  CopyText(identity.Date, stored ? UpToTerminator(stored->Date) : kReleaseDate);
  return identity;
}
