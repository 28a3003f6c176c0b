#include "update/internet_update.h"

#include <algorithm>

#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/settings.h"
#include "platform/variable.h"
#include "resources/strings.h"
#include "setupapp/popups/message_popup.h"
#include "update/download_progress.h"
#include "update/flash_utility.h"
#include "update/net/common.h"
#include "update/net/interfaces.h"
#include "update/network_stack.h"
#include "update/pages/connection_panels.h"
#include "update/pages/flash_page.h"
#include "update/pages/network_page.h"

namespace {

struct UpdateServer {
  const char* Host;
  const char* IndexFolder;
};

constinit AsciiString gDownloadPath;

UpdateServer ChooseServer() {
  constexpr EFI_GUID kGuid{
      0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
  if (ReadVariable<uint8_t>(u"FTMActiveFlag", kGuid).value_or(1) == 1) {
    return {kUpdateServerHost, "/AM4/private/"};
  }
  return {kReleaseServerHost, "/Z2/"};
}

uint64_t ReadRunningVersion() {
  const FIRMWARE_IDENTITY running = ReadFirmwareIdentity();
  const AsciiString digits = Formatted("%a%a", running.MajorVersion, running.MinorVersion);
  return ParseUnsigned(digits.view()).value_or(0);
}

// Whoever called the wait off has asked for another page. A link that went down is what failed,
// whatever the step that found it.
void GiveUp(NetworkResult result) {
  if (net::IsLinkLost()) result = NetworkResult::ConnectionFailed;
  const PanelAction asked = EndNetworkWait();
  DisconnectNetwork();
  ShowInternetState(false);
  if (asked) return asked();
  ShowNetworkResult(result);
}

void FetchUpdateIndex() {
  const AsciiString indexPath =
      Formatted("/pub/VORN/mb/idx%a%a.idx", ChooseServer().IndexFolder, kUpdateIndexName);
  const UPDATE_INDEX_ENTRY* newest = FetchNewestImageEntry(indexPath.c_str());
  if (!newest) return GiveUp(NetworkResult::NotFound);
  ShowInternetState(true);
  if (const PanelAction asked = EndNetworkWait()) return asked();
  if (!newest->Name || newest->Version <= ReadRunningVersion()) {
    return ShowNetworkResult(NetworkResult::UpToDate);
  }
  gDownloadPath = Narrow(Formatted(u"%s/%s", newest->ROMPath, newest->Name));
  std::ranges::replace(gDownloadPath, '\\', '/');
  ShowDownloadOffer(newest->Name);
}

EFI_STATUS DownloadWithProgress(ByteBuffer& image) {
  const DownloadProgressBox box{OnNetworkCancel};
  const EFI_STATUS status = DownloadImage(gDownloadPath.c_str(), image);
  // The last bytes, the unpacking and the copies leave the loop no pass: a Cancel or an Esc meant
  // for the box may still wait.
  HearNetworkWait();
  return status;
}

}  // namespace

void OpenNetworkUpdatePage() {
  if (!EnsureNetworkStackEnabled()) return;
  ShowConnectionTypePanel();
  if (!IsNetworkConnected()) return;
  BeginNetworkWait();
  FetchUpdateIndex();
}

void ConnectAndLookForUpdate(ConnectionSettings& settings) {
  BeginNetworkWait();
  settings.Host = ChooseServer().Host;
  const ConnectResult result = ConnectNetwork(settings);
  if (result == ConnectResult::LoginRefused) return GiveUp(NetworkResult::LoginRefused);
  if (result != ConnectResult::Connected) return GiveUp(NetworkResult::ConnectionFailed);
  FetchUpdateIndex();
}

void DownloadAndFlashUpdate() {
  BeginNetworkWait();
  ByteBuffer image;
  const EFI_STATUS status = DownloadWithProgress(image);
  if (EFI_ERROR(status) && status != net::kUnusableArchive) return GiveUp(NetworkResult::NotFound);
  // Called off as the last bytes came: nothing is flashed, and the connection stays.
  if (const PanelAction asked = EndNetworkWait()) return asked();
  CloseNetworkPage();
  if (status == net::kUnusableArchive) {
    // The whole file came, so the connection is fine: it is what came that is of no use.
    ShowMessageByIds(Str::FlashTitle, Str::NotABios);
    return;
  }
  UpdateFromDownload(image);
}
