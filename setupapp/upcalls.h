// What the setup application needs from the layer above it.
#pragma once

// Defined in update/.

// Shows the flash utility's page.
void OpenFlashUpdateUtility();

// Ends what the flash utility keeps while setup runs: the internet update's connection.
void CloseFlashUpdateUtility();
