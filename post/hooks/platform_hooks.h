// Hook functions that serve the platform's other drivers at fixed points of POST, setup and boot.
#pragma once

void RunPlatformKeyPoll();
void RunPlatformSetupEntryService();
void NotifyPlatformBeforeBoot();
void NotifyPlatformAfterBoot();

// Signals kPostScreenShownEventGuid, as soon as there is a keyboard to answer with.
void SignalPostScreenEvent();

// Counts the saves, in SetUpdateCountVar.
void CountBootOrderUpdates();

// Starts the loader that a platform service asks for, from the first fixed disk that has it.
void BootOsLoaderOnRequest();
