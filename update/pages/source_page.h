// The card on which the user chooses between a drive and the internet.
#pragma once

// Builds it, and shows it above the flash page.
void ShowUpdateSourcePage();
