// The driver's POST services.
#pragma once

#include "platform/protocols/post_services.h"

// The installed table. The graphical setup points some slots at its own popups while it runs.
extern constinit POST_SERVICES_INTERFACE gPostServices;
extern constinit const LOGO_STATUS_INTERFACE gLogoStatus;

// Clear while the graphical setup owns the screen; POST lines are refused then.
inline constinit bool gPostOutputEnabled = true;

// The two services that the logo screen uses itself.
EFI_STATUS DisplayTextOnGraphics(const char16_t* text, int64_t x, int64_t y, Placement placement,
                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                 EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
EFI_STATUS AdvancePostProgressBar();
