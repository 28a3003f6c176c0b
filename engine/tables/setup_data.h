// The setup data: the pages, controls and variables of the board's own forms, which the firmware
// build puts into the driver's file. It is checked once, when it is loaded.
#pragma once

#include "engine/tables/records.h"

// Reads the setup data from the image's firmware file and makes it the current tables.
// EFI_COMPROMISED_DATA if it is damaged.
EFI_STATUS LoadSetupDataBlob(EFI_HANDLE image);

// The same for data that is already in memory. Nothing refers to `blob` afterwards.
EFI_STATUS ParseSetupDataHeader(ByteSpan blob);

// Frees the setup data and every table.
void UnloadSetupData();

// A control as the build describes it: its opcodes are positions in a package yet to be published.
struct BoardControl {
  SETUP_CONTROL Control;
  uint64_t QuestionPosition = 0;   // 0 for none.
  uint64_t ConditionPosition = 0;  // 0 for none.
};

struct BoardPage {
  SETUP_PAGE Page;  // Absent, and so without controls.
  Vector<BoardControl> Controls;
};

struct SetupData {
  Vector<BoardPage> Pages;
  Vector<SETUP_VARIABLE> Variables;
  Vector<SETUP_FORM_SET> FormSets;
  Vector<uint32_t> PackageSizes;  // By form set: the size of the package it was built from.
  Vector<SETUP_SPECIAL_CONTROL> SpecialControls;
};

const SetupData& GetSetupData();
