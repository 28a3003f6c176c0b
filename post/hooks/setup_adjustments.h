// Hook functions that keep bytes of the board's Setup variable consistent with each other and with
// the hardware.
#pragma once

// Arranges for the next save to settle whether legacy support is on.
void PrepareSetupSaveAdjustments();

// After defaults were loaded: puts the TPM's real state back into the pending settings.
void RefreshTpmSettings();
