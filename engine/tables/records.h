// The records through which the whole driver sees setup: pages, their controls, and the variables
// that hold the controls' values.
#pragma once

#include "engine/ifr/package.h"
#include "engine/ifr/validation.h"

inline constexpr uint16_t kNoPage = 0xFFFF;
inline constexpr uint16_t kNoOffset = 0xFFFF;  // Of a question without storage.
inline constexpr uint32_t kNoVariable = UINT32_MAX;

enum class CONTROL_TYPE : uint16_t {
  Placeholder = 0,
  PageLink = 1,
  Label = 2,
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentCheck = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  List = 14,
  OrderedList = 15,
  String = 19,
  NoSubmitCheck = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  BoardPageLink = 30,
  BoardCheckbox = 31,
};

// Setup data names only these.
constexpr bool IsKnownControlType(uint16_t type) {
  using enum CONTROL_TYPE;
  constexpr CONTROL_TYPE kKnown[] = {
      Placeholder, PageLink,          Label,    Text,        Date,     Time,          OneOf,
      Subtitle,    InconsistentCheck, Checkbox, Numeric,     Password, List,          OrderedList,
      String,      NoSubmitCheck,     Action,   ResetButton, Rule,     BoardPageLink, BoardCheckbox,
  };
  for (const CONTROL_TYPE known : kKnown) {
    if (static_cast<uint16_t>(known) == type) return true;
  }
  return false;
}

inline constexpr uint32_t kControlValid = 0x1;
inline constexpr uint32_t kControlAccessField = 0x6;
inline constexpr uint32_t kControlResetRequired = 0x8;
inline constexpr uint32_t kControlReadOnly = 0x10;
inline constexpr uint32_t kControlInteractive = 0x20;      // Its driver is called back.
inline constexpr uint32_t kControlComputedDefault = 0x40;  // Its default is an expression.
inline constexpr uint32_t kControlRefreshPeriod = 0xFF00;
inline constexpr uint32_t kControlRefreshGroup = 0x10000;  // An event group refreshes it.
inline constexpr uint32_t kControlHasExpressions = 0x20000;
inline constexpr unsigned kControlAccessShift = 1;
inline constexpr unsigned kControlRefreshShift = 8;

// The default values of one question, each `Width` bytes, in the order of the setup data:
// manufacturing, standard, then a 16-bit id and a value for each default store.
struct ControlDefaults : RefCounted {
  size_t Width = 0;
  ByteBuffer Values;
};

// One row of a page: a statement, question, check or rule. It may be copied freely, and a copy
// keeps its opcodes alive.
struct SETUP_CONTROL {
  EFI_HII_HANDLE HiiHandle = nullptr;  // Where its strings are, and whose driver owns it.
  uint32_t VariableIndex = kNoVariable;
  uint32_t Flags = 0;
  CONTROL_TYPE Type = CONTROL_TYPE::Placeholder;
  uint16_t QuestionId = 0;  // The rule id of a rule, the default store of a reset button.
  uint16_t PageId = 0;
  uint16_t DestinationPage = kNoPage;
  uint16_t DestinationQuestion = 0;
  uint16_t CheckedQuestionId = 0;  // Of a check: the question that it belongs to.
  EFI_STRING_ID Prompt = 0;
  EFI_STRING_ID Help = 0;
  EFI_STRING_ID DevicePath = 0;

  // Together these name the control within its page, and stay the same from boot to boot.
  uint16_t Label = 0;
  uint16_t Ordinal = 0;

  // Where the question's value lies in its variable, as its opcode says. It is kept beside the
  // opcode, so that a condition that reads another question's value needs only that question's
  // record. Set with the opcode, by SetControlQuestion.
  uint16_t ValueOffset = kNoOffset;
  uint16_t ValueWidth = 0;

  IfrOp Question;           // Its own opcode; null for a check.
  IfrOp Condition;          // The outermost condition around it; a check's or rule's own opcode.
  Ref<IfrPackage> Package;  // Owns both opcodes.
  Ref<ControlDefaults> Defaults;

  bool Has(uint32_t flags) const { return (Flags & flags) != 0; }
  bool IsInteractive() const { return Has(kControlInteractive); }
  bool IsPageLink() const {
    return Type == CONTROL_TYPE::PageLink || Type == CONTROL_TYPE::BoardPageLink;
  }
  bool IsCheck() const {
    return Type == CONTROL_TYPE::InconsistentCheck || Type == CONTROL_TYPE::NoSubmitCheck;
  }

  // In ticks; 0 if the control is not refreshed by time.
  uint8_t RefreshPeriod() const { return (Flags & kControlRefreshPeriod) >> kControlRefreshShift; }

  // Each is empty if the control has no such default.
  ByteSpan ManufacturingDefault() const;
  ByteSpan StandardDefault() const;
  ByteSpan DefaultOfStore(uint16_t storeId) const;
};

inline constexpr uint32_t kPageHidden = 0x1;  // Gets no tab.
inline constexpr uint32_t kPageModal = 0x10;
inline constexpr uint32_t kPageAddedByDriver = 0x20;  // A top page of another driver's form set.
inline constexpr uint32_t kPageFormMap = 0x40;

// One form. A page keeps its id and its address until the tables are released, also while its form
// set is away.
struct SETUP_PAGE : PoolObject {
  EFI_HII_HANDLE HiiHandle = nullptr;  // Null while no driver publishes the form.
  uint16_t FormSetIndex = 0;
  uint16_t FormId = 0;
  EFI_STRING_ID Title = 0;
  uint16_t PageId = 0;        // Its position in the page list.
  uint16_t ParentPageId = 0;  // 0 at the top level.
  uint32_t Flags = 0;

  // Empty while the page is absent. When a form set goes, its controls are blanked and later used
  // again, so a pointer that is kept too long is stale, but never dangles.
  Vector<SETUP_CONTROL*> Controls;

  bool IsPresent() const { return HiiHandle != nullptr; }
  bool Has(uint32_t flags) const { return (Flags & flags) != 0; }
};

inline constexpr uint32_t kVariableNeverWritten = 0x2;
inline constexpr uint32_t kVariableCacheOnly = 0x4;
inline constexpr uint32_t kVariableEfiStore = 0x1000;
inline constexpr uint32_t kVariableNameValue = 0x2000;  // One value of a name/value store.
inline constexpr uint32_t kVariableHoldsText = 0x4000;  // A name/value that is a string.
inline constexpr uint32_t kVariablePrivate = 0x8000;    // Holds one question that has no store.

// The layout is that of the setup data, and other drivers see it through the setup services.
struct SETUP_VARIABLE {
  EFI_GUID Guid;
  char16_t Name[kMaxVariableNameLength + 1];  // Always terminated.
  uint32_t Attributes;
  uint32_t VarStoreId;
  uint32_t Flags;
  uint32_t QuestionId;  // Of a private variable.
  EFI_HII_HANDLE HiiHandle;
  uint16_t Size;
  uint8_t Reserved[6];

  bool Has(uint32_t flags) const { return (Flags & flags) != 0; }
  std::u16string_view NameView() const { return Name; }
};
static_assert(sizeof(SETUP_VARIABLE) == 128);

struct SETUP_FORM_SET {
  EFI_GUID Guid;
  uint16_t Class;
  uint16_t Subclass;

  friend bool operator==(const SETUP_FORM_SET&, const SETUP_FORM_SET&) = default;
};
static_assert(sizeof(SETUP_FORM_SET) == 20);

inline constexpr uint8_t kSpecialTypedAction = 0x1;
inline constexpr uint8_t kSpecialBootsFile = 0x2;
inline constexpr uint8_t kSpecialBootsByName = 0x4;
inline constexpr uint8_t kSpecialNotifiesDriver = 0x8;

enum class SpecialType : uint32_t {
  None = 0,
  BootOption = 1,
  ExitAction = 2,
  DriverCallback = 3,
  Language = 5,
  LegacyGroup = 7,
  DriveSecurity = 8,
  FormSetList = 14,
  DriverHealth = 16,
  ControllerHealth = 17,
  DriverOption = 18,
};

// Gives a built-in meaning to the controls whose condition tests the variable with this GUID.
struct SETUP_SPECIAL_CONTROL {
  EFI_GUID Guid;
  char16_t Targets[40];  // Names separated by '|'; always terminated.
  uint8_t Flags;
  uint8_t Reserved[3];
  SpecialType Type;

  bool Has(uint8_t flags) const { return (Flags & flags) != 0; }
};
static_assert(sizeof(SETUP_SPECIAL_CONTROL) == 104);
