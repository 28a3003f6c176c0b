// Offers the dialogs of POST to another driver that wants to draw them itself.
#pragma once

#include "platform/protocols/post_screen_override.h"

// Shared with the override, which may write them.
inline constinit POST_DISPLAY_FLAGS gPostDisplayFlags{};

// Hands the override the driver's current data. Returns it when it takes the call that is about to
// be made, and null when there is none or it declines.
POST_SCREEN_OVERRIDE_INTERFACE* ShareEngineDataWithOverride();
