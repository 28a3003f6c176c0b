// Publishes SETUP_SERVICES_INTERFACE.
#pragma once

#include "platform/protocols/setup_services.h"

// Installs the interface on the image handle, where it stays, and announces it.
EFI_STATUS InstallSetupServices();
