// The internet update's connection: brings a link up, finds the server and fetches from it.
#pragma once

#include "platform/bytes.h"
#include "update/net/http_client.h"
#include "update/net/ppp/authentication.h"

enum class ConnectionType { Dhcp = 1, Pppoe, FixedAddress };

struct FixedAddresses {
  EFI_IPv4_ADDRESS Station;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS Gateway;
  EFI_IPv4_ADDRESS NameServer;
};

struct ConnectionSettings {
  ConnectionType Type;
  const char* Host;               // Must outlive the connection.
  net::PPPOE_LOGIN_CONFIG Login;  // For PPPoE.
  FixedAddresses Fixed;           // For a fixed address.
};

enum class ConnectResult {
  Connected,
  NoLink,        // No card, no lease or no concentrator; with a fixed address, any failure.
  NoServer,      // The name lookup or the connection to the server failed, or the link went down.
  LoginRefused,  // The PPPoE concentrator refused the account or its password.
};

// Replaces any earlier connection. A failure leaves nothing running. With exactly two cards, the
// second is tried when the first has no link; a refused login on either is what is reported then.
ConnectResult ConnectNetwork(const ConnectionSettings& settings);
void DisconnectNetwork();
bool IsNetworkConnected();

// The index's newest entry, good while the connection lasts; null when it cannot be fetched.
const UPDATE_INDEX_ENTRY* FetchNewestImageEntry(const char* indexPath);

// Fetches and unpacks an archive, and leaves a copy of the image on the USB drives. The status is
// that of Download_File: net::kUnusableArchive for an archive that came whole and is of no use.
EFI_STATUS DownloadImage(const char* path, ByteBuffer& image);

// For a timer, while DownloadImage runs.
net::DownloadProgress GetDownloadProgress();
