// Lets a driver that found something wrong during POST ask for setup.
#pragma once

// May show that driver's own message. Sets gEnterSetup and clears the boot flow if it asks.
void CheckSetupRequest();
