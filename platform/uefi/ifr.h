// The internal forms representation (IFR): the opcodes of a forms package and their layouts.
// Each struct is the fixed part of its opcode; a comment says what follows it, if anything.
#pragma once

#include "platform/uefi/base.h"

using EFI_QUESTION_ID = uint16_t;
using EFI_IMAGE_ID = uint16_t;
using EFI_STRING_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;
using EFI_ANIMATION_ID = uint16_t;
using EFI_DEFAULT_ID = uint16_t;

// Opcodes run from 0x01 to 0x64 without a gap, and the one in EFI_IFR_OP_HEADER's first byte picks
// the struct to lay over the bytes. Where several structs share an opcode, Length decides.
constexpr uint8_t EFI_IFR_FORM_OP = 0x01;
constexpr uint8_t EFI_IFR_SUBTITLE_OP = 0x02;
constexpr uint8_t EFI_IFR_TEXT_OP = 0x03;
constexpr uint8_t EFI_IFR_IMAGE_OP = 0x04;
constexpr uint8_t EFI_IFR_ONE_OF_OP = 0x05;
constexpr uint8_t EFI_IFR_CHECKBOX_OP = 0x06;
constexpr uint8_t EFI_IFR_NUMERIC_OP = 0x07;
constexpr uint8_t EFI_IFR_PASSWORD_OP = 0x08;
constexpr uint8_t EFI_IFR_ONE_OF_OPTION_OP = 0x09;
constexpr uint8_t EFI_IFR_SUPPRESS_IF_OP = 0x0A;
constexpr uint8_t EFI_IFR_LOCKED_OP = 0x0B;
constexpr uint8_t EFI_IFR_ACTION_OP = 0x0C;
constexpr uint8_t EFI_IFR_RESET_BUTTON_OP = 0x0D;
constexpr uint8_t EFI_IFR_FORM_SET_OP = 0x0E;
constexpr uint8_t EFI_IFR_REF_OP = 0x0F;
constexpr uint8_t EFI_IFR_NO_SUBMIT_IF_OP = 0x10;
constexpr uint8_t EFI_IFR_INCONSISTENT_IF_OP = 0x11;
constexpr uint8_t EFI_IFR_EQ_ID_VAL_OP = 0x12;
constexpr uint8_t EFI_IFR_EQ_ID_ID_OP = 0x13;
constexpr uint8_t EFI_IFR_EQ_ID_VAL_LIST_OP = 0x14;
constexpr uint8_t EFI_IFR_AND_OP = 0x15;
constexpr uint8_t EFI_IFR_OR_OP = 0x16;
constexpr uint8_t EFI_IFR_NOT_OP = 0x17;
constexpr uint8_t EFI_IFR_RULE_OP = 0x18;
constexpr uint8_t EFI_IFR_GRAY_OUT_IF_OP = 0x19;
constexpr uint8_t EFI_IFR_DATE_OP = 0x1A;
constexpr uint8_t EFI_IFR_TIME_OP = 0x1B;
constexpr uint8_t EFI_IFR_STRING_OP = 0x1C;
constexpr uint8_t EFI_IFR_REFRESH_OP = 0x1D;
constexpr uint8_t EFI_IFR_DISABLE_IF_OP = 0x1E;
constexpr uint8_t EFI_IFR_ANIMATION_OP = 0x1F;
constexpr uint8_t EFI_IFR_TO_LOWER_OP = 0x20;
constexpr uint8_t EFI_IFR_TO_UPPER_OP = 0x21;
constexpr uint8_t EFI_IFR_MAP_OP = 0x22;
constexpr uint8_t EFI_IFR_ORDERED_LIST_OP = 0x23;
constexpr uint8_t EFI_IFR_VARSTORE_OP = 0x24;
constexpr uint8_t EFI_IFR_VARSTORE_NAME_VALUE_OP = 0x25;
constexpr uint8_t EFI_IFR_VARSTORE_EFI_OP = 0x26;
constexpr uint8_t EFI_IFR_VARSTORE_DEVICE_OP = 0x27;
constexpr uint8_t EFI_IFR_VERSION_OP = 0x28;
// Closes the innermost scope still open. A parser has to keep count of these, since missing one
// attaches the opcodes after it to the wrong parent.
constexpr uint8_t EFI_IFR_END_OP = 0x29;
constexpr uint8_t EFI_IFR_MATCH_OP = 0x2A;
constexpr uint8_t EFI_IFR_GET_OP = 0x2B;
constexpr uint8_t EFI_IFR_SET_OP = 0x2C;
constexpr uint8_t EFI_IFR_READ_OP = 0x2D;
constexpr uint8_t EFI_IFR_WRITE_OP = 0x2E;
constexpr uint8_t EFI_IFR_EQUAL_OP = 0x2F;
constexpr uint8_t EFI_IFR_NOT_EQUAL_OP = 0x30;
constexpr uint8_t EFI_IFR_GREATER_THAN_OP = 0x31;
constexpr uint8_t EFI_IFR_GREATER_EQUAL_OP = 0x32;
constexpr uint8_t EFI_IFR_LESS_THAN_OP = 0x33;
constexpr uint8_t EFI_IFR_LESS_EQUAL_OP = 0x34;
constexpr uint8_t EFI_IFR_BITWISE_AND_OP = 0x35;
constexpr uint8_t EFI_IFR_BITWISE_OR_OP = 0x36;
constexpr uint8_t EFI_IFR_BITWISE_NOT_OP = 0x37;
constexpr uint8_t EFI_IFR_SHIFT_LEFT_OP = 0x38;
constexpr uint8_t EFI_IFR_SHIFT_RIGHT_OP = 0x39;
// Operators come after their operands and work on a stack: UINT8 3, UINT8 4, ADD pops both numbers
// and leaves 7. That is why an operator like this needs no operand fields.
constexpr uint8_t EFI_IFR_ADD_OP = 0x3A;
constexpr uint8_t EFI_IFR_SUBTRACT_OP = 0x3B;
constexpr uint8_t EFI_IFR_MULTIPLY_OP = 0x3C;
constexpr uint8_t EFI_IFR_DIVIDE_OP = 0x3D;
constexpr uint8_t EFI_IFR_MODULO_OP = 0x3E;
constexpr uint8_t EFI_IFR_RULE_REF_OP = 0x3F;
constexpr uint8_t EFI_IFR_QUESTION_REF1_OP = 0x40;
constexpr uint8_t EFI_IFR_QUESTION_REF2_OP = 0x41;
constexpr uint8_t EFI_IFR_UINT8_OP = 0x42;
constexpr uint8_t EFI_IFR_UINT16_OP = 0x43;
constexpr uint8_t EFI_IFR_UINT32_OP = 0x44;
constexpr uint8_t EFI_IFR_UINT64_OP = 0x45;
constexpr uint8_t EFI_IFR_TRUE_OP = 0x46;
constexpr uint8_t EFI_IFR_FALSE_OP = 0x47;
constexpr uint8_t EFI_IFR_TO_UINT_OP = 0x48;
constexpr uint8_t EFI_IFR_TO_STRING_OP = 0x49;
constexpr uint8_t EFI_IFR_TO_BOOLEAN_OP = 0x4A;
constexpr uint8_t EFI_IFR_MID_OP = 0x4B;
constexpr uint8_t EFI_IFR_FIND_OP = 0x4C;
constexpr uint8_t EFI_IFR_TOKEN_OP = 0x4D;
constexpr uint8_t EFI_IFR_STRING_REF1_OP = 0x4E;
constexpr uint8_t EFI_IFR_STRING_REF2_OP = 0x4F;
constexpr uint8_t EFI_IFR_CONDITIONAL_OP = 0x50;
constexpr uint8_t EFI_IFR_QUESTION_REF3_OP = 0x51;
constexpr uint8_t EFI_IFR_ZERO_OP = 0x52;
constexpr uint8_t EFI_IFR_ONE_OP = 0x53;
constexpr uint8_t EFI_IFR_ONES_OP = 0x54;
constexpr uint8_t EFI_IFR_UNDEFINED_OP = 0x55;
constexpr uint8_t EFI_IFR_LENGTH_OP = 0x56;
constexpr uint8_t EFI_IFR_DUP_OP = 0x57;
constexpr uint8_t EFI_IFR_THIS_OP = 0x58;
constexpr uint8_t EFI_IFR_SPAN_OP = 0x59;
constexpr uint8_t EFI_IFR_VALUE_OP = 0x5A;
constexpr uint8_t EFI_IFR_DEFAULT_OP = 0x5B;
constexpr uint8_t EFI_IFR_DEFAULTSTORE_OP = 0x5C;
constexpr uint8_t EFI_IFR_FORM_MAP_OP = 0x5D;
constexpr uint8_t EFI_IFR_CATENATE_OP = 0x5E;
constexpr uint8_t EFI_IFR_GUID_OP = 0x5F;
constexpr uint8_t EFI_IFR_SECURITY_OP = 0x60;
constexpr uint8_t EFI_IFR_MODAL_TAG_OP = 0x61;
constexpr uint8_t EFI_IFR_REFRESH_ID_OP = 0x62;
constexpr uint8_t EFI_IFR_WARNING_IF_OP = 0x63;
constexpr uint8_t EFI_IFR_MATCH2_OP = 0x64;

// Opcodes stand back to back, and a reader moves on by Length. Seven bits limit an opcode to 127
// bytes; anything below 2 is too short for the header itself, and 0 would never advance. A second
// byte of 0x8E reads as Length 14 with Scope set, as the low bits hold the length.
struct [[gnu::packed]] EFI_IFR_OP_HEADER {
  uint8_t OpCode;
  uint8_t Length : 7;  // Of the whole opcode, with this header.
  uint8_t Scope : 1;   // Set if the opcodes up to a matching end opcode belong to this one.
};
static_assert(sizeof(EFI_IFR_OP_HEADER) == 2);

// Values.

struct [[gnu::packed]] EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};
static_assert(sizeof(EFI_HII_TIME) == 3);

struct [[gnu::packed]] EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};
static_assert(sizeof(EFI_HII_DATE) == 4);

struct [[gnu::packed]] EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_HII_REF) == 22);

// Which member is live follows from an EFI_IFR_TYPE_* number kept outside the union. EFI_HII_REF
// makes it 22 bytes, 2 + 2 + 16 + 2, but an opcode stores just the bytes its type needs. Copying
// sizeof the union out of a short option would run into the next opcode.
union [[gnu::packed]] EFI_IFR_TYPE_VALUE {
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  bool b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
  EFI_HII_REF ref;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

// Types 0 to 3 give the width in bytes as 1 << type, so 2 means 4 bytes, and agree with the
// EFI_IFR_NUMERIC_SIZE_* codes.
constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_8 = 0x00;
constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_16 = 0x01;
constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_32 = 0x02;
constexpr uint8_t EFI_IFR_TYPE_NUM_SIZE_64 = 0x03;
constexpr uint8_t EFI_IFR_TYPE_BOOLEAN = 0x04;
constexpr uint8_t EFI_IFR_TYPE_TIME = 0x05;
constexpr uint8_t EFI_IFR_TYPE_DATE = 0x06;
constexpr uint8_t EFI_IFR_TYPE_STRING = 0x07;
constexpr uint8_t EFI_IFR_TYPE_OTHER = 0x08;
constexpr uint8_t EFI_IFR_TYPE_UNDEFINED = 0x09;
constexpr uint8_t EFI_IFR_TYPE_ACTION = 0x0A;
constexpr uint8_t EFI_IFR_TYPE_BUFFER = 0x0B;
constexpr uint8_t EFI_IFR_TYPE_REF = 0x0C;

// Form sets, forms and stores.

// As many class GUIDs follow as the low two bits of `Flags` say.
struct [[gnu::packed]] EFI_IFR_FORM_SET {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  EFI_STRING_ID FormSetTitle;
  EFI_STRING_ID Help;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_FORM_SET) == 23);

// Two bits allow 0 to 3 class GUIDs. With one, the opcode is 23 + 16 = 39 bytes long.
constexpr uint8_t kFormSetClassCountMask = 0x03;
constexpr EFI_GUID kHiiPlatformSetupFormSetGuid{
    0x93039971, 0x8545, 0x4B04, {0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E}};

struct [[gnu::packed]] EFI_IFR_FORM {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
  EFI_STRING_ID FormTitle;
};
static_assert(sizeof(EFI_IFR_FORM) == 6);

// Methods follow.
struct [[gnu::packed]] EFI_IFR_FORM_MAP {
  EFI_IFR_OP_HEADER Header;
  EFI_FORM_ID FormId;
};
static_assert(sizeof(EFI_IFR_FORM_MAP) == 4);

// Not an opcode, as it has no header: it is an array element behind EFI_IFR_FORM_MAP. The count is
// (Length - 4) / 18, so 40 bytes hold two methods, and the 127-byte limit allows six.
struct [[gnu::packed]] EFI_IFR_FORM_MAP_METHOD {
  EFI_STRING_ID MethodTitle;
  EFI_GUID MethodIdentifier;
};
static_assert(sizeof(EFI_IFR_FORM_MAP_METHOD) == 18);

// A terminated ASCII name follows.
struct [[gnu::packed]] EFI_IFR_VARSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
  // Questions name their store by this id. 0 marks a question without storage, so a store can't
  // use it.
  EFI_VARSTORE_ID VarStoreId;
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE) == 22);

// A terminated ASCII name follows. Before UEFI 2.3.1 the opcode ended after `Attributes`.
struct [[gnu::packed]] EFI_IFR_VARSTORE_EFI {
  EFI_IFR_OP_HEADER Header;
  // The id comes before the GUID here but after it in EFI_IFR_VARSTORE, so one struct can't be
  // used to read the other.
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
  uint32_t Attributes;
  // There just if Length exceeds 2 + 2 + 16 + 4 = 24, so test Length first; in the short form
  // these bytes belong to the next opcode.
  uint16_t Size;
};
static_assert(sizeof(EFI_IFR_VARSTORE_EFI) == 26);

struct [[gnu::packed]] EFI_IFR_VARSTORE_NAME_VALUE {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  EFI_GUID Guid;
};
static_assert(sizeof(EFI_IFR_VARSTORE_NAME_VALUE) == 20);

struct [[gnu::packed]] EFI_IFR_VARSTORE_DEVICE {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_VARSTORE_DEVICE) == 4);

struct [[gnu::packed]] EFI_IFR_DEFAULTSTORE {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DefaultName;
  EFI_DEFAULT_ID DefaultId;
};
static_assert(sizeof(EFI_IFR_DEFAULTSTORE) == 6);

constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_STANDARD = 0x0000;
constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_MANUFACTURING = 0x0001;
constexpr EFI_DEFAULT_ID EFI_HII_DEFAULT_CLASS_SAFE = 0x0002;

// Statements and questions.

struct [[gnu::packed]] EFI_IFR_STATEMENT_HEADER {
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
static_assert(sizeof(EFI_IFR_STATEMENT_HEADER) == 4);

// Stands right after the opcode header in the question structs below, so its fields can be read at
// offset 2 before the kind of question is known. Its size is 4 + 2 + 2 + 2 + 1 = 11.
struct [[gnu::packed]] EFI_IFR_QUESTION_HEADER {
  EFI_IFR_STATEMENT_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  EFI_VARSTORE_ID VarStoreId;
  // The kind of store decides: a byte offset for a buffer store, a string id for a name/value
  // store. Look up VarStoreId first, since both members share the same two bytes and the wrong one
  // reads without an error.
  union [[gnu::packed]] {
    EFI_STRING_ID VarName;
    uint16_t VarOffset;
  } VarStoreInfo;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_QUESTION_HEADER) == 11);

constexpr uint8_t EFI_IFR_FLAG_READ_ONLY = 0x01;
// Asks the browser to call the driver's Callback for this question, so that the driver can react
// to a change at once.
constexpr uint8_t EFI_IFR_FLAG_CALLBACK = 0x04;
constexpr uint8_t EFI_IFR_FLAG_RESET_REQUIRED = 0x10;
constexpr uint8_t EFI_IFR_FLAG_REST_STYLE = 0x20;
constexpr uint8_t EFI_IFR_FLAG_RECONNECT_REQUIRED = 0x40;
constexpr uint8_t EFI_IFR_FLAG_OPTIONS_ONLY = 0x80;

struct [[gnu::packed]] EFI_IFR_SUBTITLE {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_SUBTITLE) == 7);

constexpr uint8_t EFI_IFR_FLAGS_HORIZONTAL = 0x01;

struct [[gnu::packed]] EFI_IFR_TEXT {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_STRING_ID TextTwo;
};
static_assert(sizeof(EFI_IFR_TEXT) == 8);

struct [[gnu::packed]] EFI_IFR_RESET_BUTTON {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_STATEMENT_HEADER Statement;
  EFI_DEFAULT_ID DefaultId;
};
static_assert(sizeof(EFI_IFR_RESET_BUTTON) == 8);

// Five layouts share EFI_IFR_REF_OP and are told apart by Length: 13 for REF5, 15 for this one, 17
// for REF2, 33 for REF3 and 35 for REF4. Reading a field before checking Length can run past the
// end of a shorter form.
struct [[gnu::packed]] EFI_IFR_REF {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_FORM_ID FormId;
};
static_assert(sizeof(EFI_IFR_REF) == 15);

struct [[gnu::packed]] EFI_IFR_REF2 {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_FORM_ID FormId;
  EFI_QUESTION_ID QuestionId;
};
static_assert(sizeof(EFI_IFR_REF2) == 17);

struct [[gnu::packed]] EFI_IFR_REF3 {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_FORM_ID FormId;
  EFI_QUESTION_ID QuestionId;
  EFI_GUID FormSetId;
};
static_assert(sizeof(EFI_IFR_REF3) == 33);

struct [[gnu::packed]] EFI_IFR_REF4 {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_FORM_ID FormId;
  EFI_QUESTION_ID QuestionId;
  EFI_GUID FormSetId;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_REF4) == 35);

// Holds no target of its own: the destination is the question's value, an EFI_HII_REF, so it can
// change at run time.
struct [[gnu::packed]] EFI_IFR_REF5 {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
};
static_assert(sizeof(EFI_IFR_REF5) == 13);

struct [[gnu::packed]] EFI_IFR_ACTION {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  EFI_STRING_ID QuestionConfig;
};
static_assert(sizeof(EFI_IFR_ACTION) == 15);

// Shares EFI_IFR_ACTION_OP with EFI_IFR_ACTION; a Length of 13 instead of 15 means that no
// configuration string is given.
struct [[gnu::packed]] EFI_IFR_ACTION_1 {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
};
static_assert(sizeof(EFI_IFR_ACTION_1) == 13);

struct [[gnu::packed]] EFI_IFR_CHECKBOX {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_CHECKBOX) == 14);

constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT = 0x01;
constexpr uint8_t EFI_IFR_CHECKBOX_DEFAULT_MFG = 0x02;

// Minimum, maximum and step follow, each of the width that `Flags` gives.
struct [[gnu::packed]] EFI_IFR_NUMERIC {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  // With a width of w bytes, the minimum lies at offset 14, the maximum at 14 + w and the step at
  // 14 + 2w. Length is 14 + 3w: 17 for 8-bit numbers, 38 for 64-bit ones.
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_NUMERIC) == 14);

// Followed by the same three numbers as a numeric question.
struct [[gnu::packed]] EFI_IFR_ONE_OF {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_ONE_OF) == 14);

// Masks the width code; the width in bytes is 1 << code. Flags of 0x12 give code 2, so 4 bytes,
// and display bits 0x10, so unsigned decimal.
constexpr uint8_t EFI_IFR_NUMERIC_SIZE = 0x03;
constexpr uint8_t EFI_IFR_NUMERIC_SIZE_1 = 0x00;
constexpr uint8_t EFI_IFR_NUMERIC_SIZE_2 = 0x01;
constexpr uint8_t EFI_IFR_NUMERIC_SIZE_4 = 0x02;
constexpr uint8_t EFI_IFR_NUMERIC_SIZE_8 = 0x03;
constexpr uint8_t EFI_IFR_DISPLAY = 0x30;
constexpr uint8_t EFI_IFR_DISPLAY_INT_DEC = 0x00;
constexpr uint8_t EFI_IFR_DISPLAY_UINT_DEC = 0x10;
constexpr uint8_t EFI_IFR_DISPLAY_UINT_HEX = 0x20;

// A value of `Type` follows.
struct [[gnu::packed]] EFI_IFR_ONE_OF_OPTION {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Option;
  uint8_t Flags;
  // Also settles the length of the opcode: 6 + 1 = 7 bytes for an 8-bit value, 6 + 8 = 14 for a
  // 64-bit one.
  uint8_t Type;
};
static_assert(sizeof(EFI_IFR_ONE_OF_OPTION) == 6);

constexpr uint8_t EFI_IFR_OPTION_DEFAULT = 0x10;
constexpr uint8_t EFI_IFR_OPTION_DEFAULT_MFG = 0x20;

struct [[gnu::packed]] EFI_IFR_STRING {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  // Both limits count characters, not bytes: 20 characters take 40 bytes as char16_t. One byte
  // caps them at 255, while EFI_IFR_PASSWORD has 16-bit limits.
  uint8_t MinSize;
  uint8_t MaxSize;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_STRING) == 16);

constexpr uint8_t EFI_IFR_STRING_MULTI_LINE = 0x01;

struct [[gnu::packed]] EFI_IFR_PASSWORD {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint16_t MinSize;
  uint16_t MaxSize;
};
static_assert(sizeof(EFI_IFR_PASSWORD) == 17);

struct [[gnu::packed]] EFI_IFR_ORDERED_LIST {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t MaxContainers;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_ORDERED_LIST) == 15);

constexpr uint8_t EFI_IFR_UNIQUE_SET = 0x01;
constexpr uint8_t EFI_IFR_NO_EMPTY_SET = 0x02;

struct [[gnu::packed]] EFI_IFR_DATE {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_DATE) == 14);

// The suppress bits hide parts of the date and can be combined: 0x01 | 0x04 = 0x05 leaves just the
// month.
constexpr uint8_t EFI_QF_DATE_YEAR_SUPPRESS = 0x01;
constexpr uint8_t EFI_QF_DATE_MONTH_SUPPRESS = 0x02;
constexpr uint8_t EFI_QF_DATE_DAY_SUPPRESS = 0x04;
// A two-bit field, not two flags: mask with this, then compare, because NORMAL is 0 and can't be
// tested as a bit. TIME and WAKEUP tie the question to the system clock or its wake-up time
// instead of a variable store.
constexpr uint8_t EFI_QF_DATE_STORAGE = 0x30;
constexpr uint8_t QF_DATE_STORAGE_NORMAL = 0x00;
constexpr uint8_t QF_DATE_STORAGE_TIME = 0x10;
constexpr uint8_t QF_DATE_STORAGE_WAKEUP = 0x20;

struct [[gnu::packed]] EFI_IFR_TIME {
  EFI_IFR_OP_HEADER Header;
  EFI_IFR_QUESTION_HEADER Question;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_TIME) == 14);

constexpr uint8_t QF_TIME_HOUR_SUPPRESS = 0x01;
constexpr uint8_t QF_TIME_MINUTE_SUPPRESS = 0x02;
constexpr uint8_t QF_TIME_SECOND_SUPPRESS = 0x04;
constexpr uint8_t QF_TIME_STORAGE = 0x30;
constexpr uint8_t QF_TIME_STORAGE_NORMAL = 0x00;
constexpr uint8_t QF_TIME_STORAGE_TIME = 0x10;
constexpr uint8_t QF_TIME_STORAGE_WAKEUP = 0x20;

// What may stand in the scope of a statement.

// A value of `Type` follows, unless an expression in the opcode's scope gives it.
struct [[gnu::packed]] EFI_IFR_DEFAULT {
  EFI_IFR_OP_HEADER Header;
  EFI_DEFAULT_ID DefaultId;
  // A Length of exactly 5 leaves no room for a value, so the expression has to give it; a 16-bit
  // default makes the opcode 7 bytes long.
  uint8_t Type;
};
static_assert(sizeof(EFI_IFR_DEFAULT) == 5);

struct [[gnu::packed]] EFI_IFR_IMAGE {
  EFI_IFR_OP_HEADER Header;
  EFI_IMAGE_ID Id;
};
static_assert(sizeof(EFI_IFR_IMAGE) == 4);

struct [[gnu::packed]] EFI_IFR_ANIMATION {
  EFI_IFR_OP_HEADER Header;
  EFI_ANIMATION_ID Id;
};
static_assert(sizeof(EFI_IFR_ANIMATION) == 4);

struct [[gnu::packed]] EFI_IFR_REFRESH {
  EFI_IFR_OP_HEADER Header;
  // In seconds; 0 means no automatic refresh.
  uint8_t RefreshInterval;
};
static_assert(sizeof(EFI_IFR_REFRESH) == 3);

struct [[gnu::packed]] EFI_IFR_REFRESH_ID {
  EFI_IFR_OP_HEADER Header;
  // Signalling an event of this group triggers the refresh, so nothing has to be polled at an
  // interval.
  EFI_GUID RefreshEventGroupId;
};
static_assert(sizeof(EFI_IFR_REFRESH_ID) == 18);

struct [[gnu::packed]] EFI_IFR_INCONSISTENT_IF {
  EFI_IFR_OP_HEADER Header;
  // Shown when the expression in the opcode's scope is true, so the expression describes the bad
  // case, not the allowed one.
  EFI_STRING_ID Error;
};
static_assert(sizeof(EFI_IFR_INCONSISTENT_IF) == 4);

struct [[gnu::packed]] EFI_IFR_NO_SUBMIT_IF {
  EFI_IFR_OP_HEADER Header;
  // Same layout as EFI_IFR_INCONSISTENT_IF, but the check waits until the form is submitted, so
  // questions may disagree while the user is still editing.
  EFI_STRING_ID Error;
};
static_assert(sizeof(EFI_IFR_NO_SUBMIT_IF) == 4);

struct [[gnu::packed]] EFI_IFR_WARNING_IF {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID Warning;
  // Seconds until the message closes by itself; 0 waits for the user.
  uint8_t TimeOut;
};
static_assert(sizeof(EFI_IFR_WARNING_IF) == 5);

// The data that `Guid` stands for follows.
struct [[gnu::packed]] EFI_IFR_GUID {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Guid;
};
static_assert(sizeof(EFI_IFR_GUID) == 18);

// Expressions. An opcode that has no struct here is a bare header.

struct [[gnu::packed]] EFI_IFR_EQ_ID_VAL {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  // Question and constant both stand in the opcode, so nothing is popped and just the boolean
  // result is pushed. A constant above 65535 needs EFI_IFR_QUESTION_REF1, a wider literal and
  // EFI_IFR_EQUAL_OP instead.
  uint16_t Value;
};
static_assert(sizeof(EFI_IFR_EQ_ID_VAL) == 6);

struct [[gnu::packed]] EFI_IFR_EQ_ID_ID {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId1;
  EFI_QUESTION_ID QuestionId2;
};
static_assert(sizeof(EFI_IFR_EQ_ID_ID) == 6);

// `ListLength` values of 16 bits follow.
struct [[gnu::packed]] EFI_IFR_EQ_ID_VAL_LIST {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
  // Length should be 6 + 2 * ListLength: three values make 12 bytes, and 60 are the most that fit
  // into 127. The field itself can hold 65535, so bound a loop by Length as well.
  uint16_t ListLength;
};
static_assert(sizeof(EFI_IFR_EQ_ID_VAL_LIST) == 6);

struct [[gnu::packed]] EFI_IFR_UINT8 {
  EFI_IFR_OP_HEADER Header;
  uint8_t Value;
};
static_assert(sizeof(EFI_IFR_UINT8) == 3);

struct [[gnu::packed]] EFI_IFR_UINT16 {
  EFI_IFR_OP_HEADER Header;
  uint16_t Value;
};
static_assert(sizeof(EFI_IFR_UINT16) == 4);

struct [[gnu::packed]] EFI_IFR_UINT32 {
  EFI_IFR_OP_HEADER Header;
  uint32_t Value;
};
static_assert(sizeof(EFI_IFR_UINT32) == 6);

struct [[gnu::packed]] EFI_IFR_UINT64 {
  EFI_IFR_OP_HEADER Header;
  // Lies at offset 2 and so is unaligned. Access through the packed struct copes with that; a
  // plain uint64_t pointer to it would assume an alignment it lacks.
  uint64_t Value;
};
static_assert(sizeof(EFI_IFR_UINT64) == 10);

struct [[gnu::packed]] EFI_IFR_QUESTION_REF1 {
  EFI_IFR_OP_HEADER Header;
  EFI_QUESTION_ID QuestionId;
};
static_assert(sizeof(EFI_IFR_QUESTION_REF1) == 4);

// EFI_IFR_QUESTION_REF3_OP has three forms, which take the question id from the stack: a bare
// header of 2 bytes, this one of 4, and EFI_IFR_QUESTION_REF3_3 of 20. Length tells them apart.
struct [[gnu::packed]] EFI_IFR_QUESTION_REF3_2 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
};
static_assert(sizeof(EFI_IFR_QUESTION_REF3_2) == 4);

struct [[gnu::packed]] EFI_IFR_QUESTION_REF3_3 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID DevicePath;
  EFI_GUID Guid;
};
static_assert(sizeof(EFI_IFR_QUESTION_REF3_3) == 20);

// Labels the expression in its scope, so that EFI_IFR_RULE_REF with the same RuleId can evaluate
// it from elsewhere in the form.
struct [[gnu::packed]] EFI_IFR_RULE {
  EFI_IFR_OP_HEADER Header;
  uint8_t RuleId;
};
static_assert(sizeof(EFI_IFR_RULE) == 3);

struct [[gnu::packed]] EFI_IFR_RULE_REF {
  EFI_IFR_OP_HEADER Header;
  uint8_t RuleId;
};
static_assert(sizeof(EFI_IFR_RULE_REF) == 3);

struct [[gnu::packed]] EFI_IFR_STRING_REF1 {
  EFI_IFR_OP_HEADER Header;
  EFI_STRING_ID StringId;
};
static_assert(sizeof(EFI_IFR_STRING_REF1) == 4);

struct [[gnu::packed]] EFI_IFR_SECURITY {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID Permissions;
};
static_assert(sizeof(EFI_IFR_SECURITY) == 18);

struct [[gnu::packed]] EFI_IFR_MATCH2 {
  EFI_IFR_OP_HEADER Header;
  EFI_GUID SyntaxType;
};
static_assert(sizeof(EFI_IFR_MATCH2) == 18);

// Reaches a store directly, without a question. EFI_IFR_SET is an alias of this struct, so OpCode
// alone tells them apart: get pushes the value it read, while set pops the value to write and
// pushes whether that worked.
struct [[gnu::packed]] EFI_IFR_GET {
  EFI_IFR_OP_HEADER Header;
  EFI_VARSTORE_ID VarStoreId;
  union [[gnu::packed]] {
    EFI_STRING_ID VarName;
    uint16_t VarOffset;
  } VarStoreInfo;
  uint8_t VarStoreType;
};
static_assert(sizeof(EFI_IFR_GET) == 7);

using EFI_IFR_SET = EFI_IFR_GET;

struct [[gnu::packed]] EFI_IFR_TO_STRING {
  EFI_IFR_OP_HEADER Header;
  uint8_t Format;
};
static_assert(sizeof(EFI_IFR_TO_STRING) == 3);

// What Format means depends on the operand: 0 to 3 apply to numbers, 0 or 8 to buffers. As 0 is
// both unsigned decimal and ASCII, the operand's type has to be known first.
constexpr uint8_t EFI_IFR_STRING_UNSIGNED_DEC = 0;
constexpr uint8_t EFI_IFR_STRING_SIGNED_DEC = 1;
constexpr uint8_t EFI_IFR_STRING_LOWERCASE_HEX = 2;
constexpr uint8_t EFI_IFR_STRING_UPPERCASE_HEX = 3;
constexpr uint8_t EFI_IFR_STRING_ASCII = 0;
constexpr uint8_t EFI_IFR_STRING_UNICODE = 8;

struct [[gnu::packed]] EFI_IFR_FIND {
  EFI_IFR_OP_HEADER Header;
  uint8_t Format;
};
static_assert(sizeof(EFI_IFR_FIND) == 3);

constexpr uint8_t EFI_IFR_FF_CASE_SENSITIVE = 0x00;
constexpr uint8_t EFI_IFR_FF_CASE_INSENSITIVE = 0x01;

// Searches a string for the first character inside a set of ranges, or outside it, and pushes the
// index. For 12ab and the range 0 to 9, FIRST_MATCHING gives 0 and FIRST_NON_MATCHING gives 2.
struct [[gnu::packed]] EFI_IFR_SPAN {
  EFI_IFR_OP_HEADER Header;
  uint8_t Flags;
};
static_assert(sizeof(EFI_IFR_SPAN) == 3);

constexpr uint8_t EFI_IFR_FLAGS_FIRST_MATCHING = 0x00;
constexpr uint8_t EFI_IFR_FLAGS_FIRST_NON_MATCHING = 0x01;
