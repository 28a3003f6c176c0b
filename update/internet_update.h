// The internet update: connects, looks for a newer image, downloads it and hands it to the utility.
#pragma once

#include "update/connection.h"

// Asks how to connect, unless a connection is still up.
void OpenNetworkUpdatePage();

// Fills in the host. It ends on the panel that offers the newest image, or on one with a result.
void ConnectAndLookForUpdate(ConnectionSettings& settings);

// For the image that was offered.
void DownloadAndFlashUpdate();
