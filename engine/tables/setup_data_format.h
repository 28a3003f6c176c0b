// The setup data as the build writes it. Offsets count from its start unless they say otherwise.
#pragma once

#include "platform/uefi/base.h"

// The sub-type of the freeform section that holds it.
inline constexpr EFI_GUID kSetupDataSectionGuid{
    0xFE612B72, 0x203C, 0x47B1, {0x85, 0x60, 0xA6, 0x6D, 0x94, 0x6E, 0xB3, 0x71}};

// A list is a 32-bit count and as many 32-bit offsets. Those of the page list count from the start
// of the data, the others from the start of their list.
struct [[gnu::packed]] SETUP_DATA_HEADER {
  uint8_t Reserved1[20];
  EFI_GUID RootFormSet;
  uint32_t Reserved2;
  uint32_t ScreenStrings;
  uint32_t PageList;
  uint32_t ControlArea;
  uint32_t VariableList;
  uint32_t PackageSizes;  // 64 bits for each form set but the first; they end at the next list.
  uint32_t SpecialControlList;
  uint32_t FormSetList;
};
static_assert(sizeof(SETUP_DATA_HEADER) == 68);

// ControlCount 32-bit offsets into the control area follow.
struct [[gnu::packed]] PAGE_RECORD {
  uint64_t HiiHandle;
  uint16_t FormSetIndex;
  uint16_t FormId;
  uint16_t Reserved1;
  uint16_t Title;
  uint16_t PageId;
  uint16_t ParentPageId;
  uint32_t Flags;
  uint32_t Reserved2;
  uint32_t ControlCount;
};
static_assert(sizeof(PAGE_RECORD) == 32);

// The defaults follow, as ControlDefaults describes them.
struct [[gnu::packed]] CONTROL_RECORD {
  uint64_t HiiHandle;
  uint32_t VariableIndex;
  uint16_t QuestionId;
  uint16_t DevicePath;
  uint8_t DefaultStoreCount;
  uint8_t Reserved1;
  uint16_t DestinationQuestion;
  uint16_t Type;  // A CONTROL_TYPE.
  uint16_t PageId;
  uint16_t DestinationPage;
  uint16_t Reserved3;
  uint32_t Flags;
  uint16_t Help;
  uint16_t Label;
  uint16_t Ordinal;
  uint16_t Reserved4;
  uint64_t QuestionPosition;   // In the forms package; 0 for none.
  uint64_t ConditionDistance;  // From the question, in two's complement; 0 for none.
  uint16_t Width;
  uint16_t DefaultWidth;
  uint16_t Prompt;
  uint16_t Reserved5;
};
static_assert(sizeof(CONTROL_RECORD) == 64);
