/*
 * Guards the DRAM voltage and turns the pending settings into a profile file and back. Setup's
 * profile page gets CodeProfile as its callback and hands it a request with a buffer. An export
 * copies the three pending stores into one static image and seals it with a checksum; any other
 * request is an import, which overwrites those stores only after the whole file has passed
 * CheckProfile. Both directions work on the pending copies that setup is editing, and nothing here
 * saves them.
 */
#include "board/forms/overclocking.h"

#include "forms/board.h"
#include "platform/bytes.h"
#include "platform/crc32.h"
#include "platform/pending_variable.h"
#include "platform/processor.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_services.h"

namespace board {
namespace {

using forms::board::Aerix;
using forms::board::Overclocking;
using forms::board::Setup;

constexpr uint16_t kSafeDramMillivolts = 1500;

// A profile file is this header and then the settings. It holds no password.
struct [[gnu::packed]] PROFILE_HEADER {
  uint32_t Signature;
  uint32_t Checksum;  // The CRC-32 of everything that follows this field.
  EFI_GUID Board;
  uint32_t ProcessorFamily;
};
// 4 + 4 + 16 + 4 bytes without padding, which puts Board at offset 8, where the checksummed part
// begins.
static_assert(sizeof(PROFILE_HEADER) == 28);

struct [[gnu::packed]] PROFILE {
  PROFILE_HEADER Header;
  Setup General;
  Overclocking Tuning;
  Aerix Fans;
};

constexpr uint32_t kProfileSignature = 0x50434F46;  // "FOCP"

constinit PROFILE gExportedProfile{};

uint32_t ReadProcessorFamily() {
  constexpr uint32_t kVersionLeaf = 1;
  // The base and extended family fields of EAX. Model and stepping drop out: 0x00A20F12 becomes
  // 0x00A00F00, so a profile fits other models of the same family.
  constexpr uint32_t kFamilyBits = 0x0FF00F00;
  return Cpuid(kVersionLeaf).Eax & kFamilyBits;
}

uint32_t ChecksumOf(ByteSpan file) { return Crc32(file.subspan(offsetof(PROFILE_HEADER, Board))); }

OcProfileResult CheckProfile(ByteSpan file) {
  const auto header = ReadAt<PROFILE_HEADER>(file, 0);
  // The header test must come first, as ChecksumOf skips 8 bytes that a shorter file does not
  // have.
  if (!header || header->Signature != kProfileSignature || header->Checksum != ChecksumOf(file)) {
    return OcProfileResult::Damaged;
  }
  const EFI_GUID board = header->Board;
  // An intact file of another length was written with other settings structures, so its bytes
  // cannot be laid over these.
  if (board != forms::board::kFormSetGuid || file.size() != sizeof(PROFILE)) {
    return OcProfileResult::OtherPlatform;
  }
  return header->ProcessorFamily == ReadProcessorFamily() ? OcProfileResult::Success
                                                          : OcProfileResult::OtherProcessor;
}

OcProfileResult CodeProfile(OcProfileRequest request, size_t* size, void** buffer) {
  auto* general = FindPending<Setup>();
  auto* tuning = FindPending<Overclocking>();
  auto* fans = FindPending<Aerix>();
  // All three stores are needed before either direction starts, so an import never replaces just
  // some of them.
  if (!general || !tuning || !fans) return OcProfileResult::Failed;

  if (request == OcProfileRequest::Export) {
    const PROFILE_HEADER header{kProfileSignature, 0, forms::board::kFormSetGuid,
                                ReadProcessorFamily()};
    gExportedProfile = {header, *general, *tuning, *fans};
    // Computed last, over the finished image. The caller gets a pointer to static storage, which
    // it must not free and which the next export overwrites.
    gExportedProfile.Header.Checksum = ChecksumOf(BytesOf(gExportedProfile));
    *buffer = &gExportedProfile;
    *size = sizeof(gExportedProfile);
    return OcProfileResult::Success;
  }

  const ByteSpan file{static_cast<const uint8_t*>(*buffer), *size};
  const OcProfileResult result = CheckProfile(file);
  if (const auto profile = ReadAt<PROFILE>(file, 0);
      profile && result == OcProfileResult::Success) {
    *general = profile->General;
    *tuning = profile->Tuning;
    *fans = profile->Fans;
  }
  return result;
}

}  // namespace

EFI_STATUS CheckDramVoltage(EFI_HII_HANDLE strings, uint16_t millivolts) {
  const auto* tuning = FindPending<Overclocking>();
  // 1500 passes and 1501 does not, unless the protection is off in the pending settings. Without
  // pending settings the protection counts as on.
  if (millivolts <= kSafeDramMillivolts || (tuning && !tuning->OvervoltageProtection)) {
    return EFI_SUCCESS;
  }
  // The message is optional: the voltage is refused even when no service can show it.
  if (const auto* services = LocateProtocol<SETUP_SERVICES_INTERFACE>()) {
    const SETUP_MESSAGE message{.Reserved = 0,
                                .Title = forms::board::string::kOvervoltageTitle,
                                .Strings = strings,
                                .Text = forms::board::string::kOvervoltageRefusal};
    services->ShowStringIdMessageBox(&message, static_cast<uint8_t>(MessageBoxType::Ok));
  }
  return EFI_ACCESS_DENIED;
}

EFI_STATUS OpenProfilePage() {
  const auto* services = LocateProtocol<SETUP_SERVICES_INTERFACE>();
  return services ? services->LoadOcProfileFromUsb(CodeProfile) : EFI_NOT_READY;
}

}  // namespace board
