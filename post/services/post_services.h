// The driver's POST services.
#pragma once

#include "platform/protocols/post_services.h"

// The installed table. The graphical setup points some slots at its own popups while it runs.
extern constinit POST_SERVICES_INTERFACE gPostServices;
extern constinit const LOGO_STATUS_INTERFACE gLogoStatus;

// Clear while the graphical setup owns the screen; POST lines are refused then.
inline constinit bool gPostOutputEnabled = true;
