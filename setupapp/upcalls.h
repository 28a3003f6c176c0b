// What the setup application needs from the layer above it.
#pragma once

// Defined in update/.

// Shows the flash utility's page.
void OpenFlashUpdateUtility();

// CloseFlashUpdateUtility is declared in the upcalls of POST, which calls it too.
