// Puts forms packages together opcode by opcode: for those that are too large or too wrong to be
// written as a form description.
#pragma once

#include "platform/uefi/hii.h"
#include "tests/firmware/common.h"
#include "tests/firmware/hii/package_builder.h"

class IfrBuilder {
 public:
  static constexpr EFI_GUID kGuid{
      0x5A0C7E31, 0x92B4, 0x4D6F, {0xA1, 0x08, 0x3C, 0x77, 0xE2, 0x5B, 0x90, 0x4D}};

  // An opcode whose fields are the bytes of `fields`, one after the other.
  template <typename... Fields>
  IfrBuilder& Add(uint8_t code, const Fields&... fields) {
    Last_ = Opcodes_.size();
    Opcodes_.push_back(code);
    Opcodes_.push_back((sizeof(EFI_IFR_OP_HEADER) + ... + sizeof(fields)));
    (firmware::Append(Opcodes_, BytesOf(fields)), ...);
    return *this;
  }

  // The same for one that opens a scope.
  template <typename... Fields>
  IfrBuilder& Open(uint8_t code, const Fields&... fields) {
    constexpr uint8_t kScopeBit = 0x80;
    Add(code, fields...);
    Opcodes_[Last_ + 1] |= kScopeBit;
    return *this;
  }

  IfrBuilder& End() { return Add(EFI_IFR_END_OP); }

  IfrBuilder& OpenFormSet(const EFI_GUID& guid = kGuid) {
    return Open(EFI_IFR_FORM_SET_OP, guid, EFI_IFR_STATEMENT_HEADER{}, uint8_t{1},
                kHiiPlatformSetupFormSetGuid);
  }

  IfrBuilder& OpenForm(uint16_t id) { return Open(EFI_IFR_FORM_OP, id, EFI_STRING_ID{}); }

  IfrBuilder& Checkbox(uint16_t id, uint16_t store, uint16_t offset) {
    return Add(EFI_IFR_CHECKBOX_OP, Question(id, store, offset), uint8_t{});
  }

  static EFI_IFR_QUESTION_HEADER Question(uint16_t id, uint16_t store = 0, uint16_t offset = 0) {
    return {.QuestionId = id, .VarStoreId = store, .VarStoreInfo = {.VarOffset = offset}};
  }

  firmware::Bytes Package() const {
    return firmware::BuildPackage(EFI_HII_PACKAGE_FORMS, Opcodes_);
  }
  firmware::Bytes PackageList() const { return firmware::BuildPackageList(kGuid, {Package()}); }

 private:
  firmware::Bytes Opcodes_;
  size_t Last_ = 0;
};
