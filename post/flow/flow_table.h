// The special ways through the end of POST, and the variables in which they are asked for.
#pragma once

#include <optional>

#include "engine/state.h"
#include "platform/uefi/base.h"

// The index of the setup page that the boot flow wants shown first.
inline constinit std::optional<uint32_t> gRequestedStartPage;

// The BootFlow variable; Normal when it is absent.
BootFlow ReadBootFlowVariable();
void WriteBootFlowVariable(BootFlow flow);
// Clears the flow, both in memory and in the variable.
void ClearBootFlow();

// A page of the board's forms, by the class of its form set and its form id.
struct PageSelector {
  uint16_t Class = 0;
  uint16_t Subclass = 0;
  uint16_t FormId = 0;
};

// Asks for setup to open at that page, if the page exists.
void RequestSetupEntryAtPage(const PageSelector& selector);

// Carries out the requested flow. EFI_UNSUPPORTED: stay in setup and never boot. EFI_NOT_STARTED:
// do not wait for keys.
EFI_STATUS ProcessBootFlowRequest();

// What the flow does when no boot option is left. EFI_NOT_STARTED: try the options again.
EFI_STATUS BootByBootFlow();

// Makes the board's tabs top-level pages, and hides the pages that only list others.
void AdjustPagesForBootFlow();
