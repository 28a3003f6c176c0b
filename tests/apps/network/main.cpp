// Stands in for the internet update's pages: connects as the variable "NetworkTest" says, reads the
// index, and downloads the newest image, which leaves a copy on the USB stick.
#include <algorithm>

#include "board/board.h"
#include "board/debug_log.h"
#include "board/network/cards.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"
#include "platform/settings.h"
#include "platform/variable.h"
#include "tests/apps/report.h"
#include "update/connection.h"

namespace {

struct Script {
  ConnectionType Type;
  FixedAddresses Fixed;
  char Name[41];
  char Password[41];
  uint32_t Tries;  // Of the right password, until the image comes; none is one.
};
// As the tests pack it, padding before Tries included.
static_assert(sizeof(Script) == 108);

// True when the image came.
bool Fetch(const ConnectionSettings& settings) {
  Report("connect: %d", ConnectNetwork(settings));
  const UPDATE_INDEX_ENTRY* newest = FetchNewestImageEntry("/board.idx");
  if (!newest) return false;
  Report("index: %d %s", newest->Version, newest->Name);
  ByteBuffer image;
  const EFI_STATUS status =
      DownloadImage(Formatted("%s/%s", newest->ROMPath, newest->Name).c_str(), image);
  Report("download: %r, %d bytes", status, image.size());
  return !EFI_ERROR(status);
}

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  static constinit SETUP_SERVICES_INTERFACE setupServices{};
  InitPlatform(image, systemTable);
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  board::ConnectAllControllers();
  board::StartDebugLog();
  board::InstallNetworkServices();
  InstallProtocol(&setupServices);

  const Script script =
      ReadVariable<Script>(u"NetworkTest", kGlobalVariableGuid).value_or(Script{});
  ConnectionSettings settings{
      .Type = script.Type, .Host = kUpdateServerHost, .Fixed = script.Fixed};
  CopyText(settings.Login.Login_Name, UpToTerminator(script.Name));
  if (script.Type == ConnectionType::Pppoe) {
    CopyText(settings.Login.Login_Password, "a wrong one");
    Fetch(settings);
  }
  CopyText(settings.Login.Login_Password, UpToTerminator(script.Password));
  for (uint32_t tries = std::max<uint32_t>(script.Tries, 1); !Fetch(settings) && --tries > 0;) {
  }
  DisconnectNetwork();
  Report("finished");
  for (;;) DelayMilliseconds(1000);
}
