// Gives the stores and questions of one form set their setup variables. What an earlier parse of
// the same handle has made is found again, so that edits outlive a form's update.
#pragma once

#include "engine/tables/id_map.h"
#include "engine/tables/records.h"

// Each function returns false without memory.
class StoreRegistry {
 public:
  explicit StoreRegistry(EFI_HII_HANDLE handle) : Handle_(handle) {}

  // Takes in every store that the form set declares.
  [[nodiscard]] bool RegisterStores(IfrOp formSet);

  // Sets the control's variable from the store that its question names.
  [[nodiscard]] bool FindVariableForQuestion(SETUP_CONTROL& control);

  // For a control whose variable is known: makes up for a missing store, and notes a name/value's
  // format.
  [[nodiscard]] bool CompleteStorage(SETUP_CONTROL& control);

 private:
  bool HandleVarStoreOpcode(IfrOp op);
  bool CanReuse(uint32_t index, const SETUP_VARIABLE& declared) const;
  bool FindNamedVariable(SETUP_CONTROL& control, uint32_t store);
  bool GivePrivateVariable(SETUP_CONTROL& control);
  bool IndexPrivateVariables();

  EFI_HII_HANDLE Handle_;
  IdMap<uint32_t> Stores_;            // By varstore id.
  IdMap<uint32_t> PrivateVariables_;  // By question id.
  bool PrivateVariablesIndexed_ = false;
};

// After a form set has gone for good: its driver can no longer be asked for or given any values.
void RetireVariables(EFI_HII_HANDLE handle);
