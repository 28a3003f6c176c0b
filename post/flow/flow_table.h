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

enum class Str : uint16_t;

// A row of the boot-flow table: what a flow value asks for.
struct BOOT_FLOW_ENTRY {
  BootFlow Flow = BootFlow::Normal;
  EFI_STATUS (*Handler)() = nullptr;
  std::optional<PageSelector> Page{};  // Where setup opens.
  std::optional<Str> Message{};
  uint16_t MessageSeconds = 0;  // 0 leaves the message up.
  bool ForbidsBoot = false;
  bool StopWaiting = false;
  // When no option is left:
  bool RetryBoot = false;
  bool BootRemovable = false;
};

// Carries out one row: runs its handler, shows its message and asks for its page.
EFI_STATUS ProcessBootFlowEntry(const BOOT_FLOW_ENTRY& entry);

// Carries out the requested flow. EFI_UNSUPPORTED: stay in setup and never boot. EFI_NOT_STARTED:
// do not wait for keys.
EFI_STATUS ProcessBootFlowRequest();

// What the flow does when no boot option is left. EFI_NOT_STARTED: try the options again.
EFI_STATUS BootByBootFlow();

// Makes the board's tabs top-level pages, and hides the pages that only list others.
void AdjustPagesForBootFlow();
