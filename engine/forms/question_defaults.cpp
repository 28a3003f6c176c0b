#include "engine/forms/question_defaults.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"

namespace {

// Older forms give the manufacturing defaults this id instead of UEFI's.
constexpr uint16_t kOldManufacturingId = 0x20;

// As many as the setup data can give a control.
constexpr size_t kMaxDefaultStores = UINT8_MAX;

// The number in a DEFAULT whose whole expression is one constant.
std::optional<ByteSpan> FindConstant(IfrOp defaultOp) {
  const IfrOp value = defaultOp.FirstChild();
  const IfrOp constant = value.Next();
  const bool isConstant =
      value.Is(EFI_IFR_VALUE_OP) &&
      constant.Is(EFI_IFR_UINT8_OP, EFI_IFR_UINT16_OP, EFI_IFR_UINT32_OP, EFI_IFR_UINT64_OP) &&
      !IsExpressionOpcode(constant.Next());
  return isConstant ? std::optional{constant.Tail<EFI_IFR_OP_HEADER>()} : std::nullopt;
}

class DefaultsScanner {
 public:
  DefaultsScanner(SETUP_CONTROL& control, size_t width) : Control_(control), Width_(width) {}

  bool Scan() {
    const IfrOp question = Control_.Question;
    if (question.Is(EFI_IFR_CHECKBOX_OP) && !TakeCheckboxFlags(question)) return false;
    for (const IfrOp op : question.Descendants()) {
      if (op.Is(EFI_IFR_DEFAULT_OP) && !TakeDefault(op)) return false;
      if (op.Is(EFI_IFR_ONE_OF_OPTION_OP) && !question.Is(EFI_IFR_ORDERED_LIST_OP) &&
          !TakeOption(op)) {
        return false;
      }
    }
    return true;
  }

 private:
  enum class Slot : uint8_t { Manufacturing, Standard };

  bool TakeCheckboxFlags(IfrOp checkbox) {
    const uint8_t flags = checkbox.As<EFI_IFR_CHECKBOX>().Flags;
    constexpr uint8_t kChecked = 1;
    return ((flags & EFI_IFR_CHECKBOX_DEFAULT) == 0 || Set(Slot::Standard, BytesOf(kChecked))) &&
           ((flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) == 0 ||
            Set(Slot::Manufacturing, BytesOf(kChecked)));
  }

  bool TakeOption(IfrOp option) {
    const uint8_t flags = option.As<EFI_IFR_ONE_OF_OPTION>().Flags;
    const uint64_t value = GetOptionValue(option);
    return ((flags & EFI_IFR_OPTION_DEFAULT) == 0 || Set(Slot::Standard, BytesOf(value))) &&
           ((flags & EFI_IFR_OPTION_DEFAULT_MFG) == 0 || Set(Slot::Manufacturing, BytesOf(value)));
  }

  bool TakeDefault(IfrOp op) {
    const auto fields = op.As<EFI_IFR_DEFAULT>();
    std::optional<ByteSpan> value = op.Tail<EFI_IFR_DEFAULT>();
    if (op.FirstChild().Is(EFI_IFR_VALUE_OP) || fields.Type == EFI_IFR_TYPE_OTHER) {
      value = FindConstant(op);
    } else if (fields.Type == EFI_IFR_TYPE_STRING) {
      const EFI_STRING_ID id = ReadAt<EFI_STRING_ID>(*value, 0).value_or(0);
      return SetForStore(fields.DefaultId, AsBytes(FetchHiiString(Control_.HiiHandle, id)));
    } else if (const size_t width = GetTypeWidth(fields.Type); width != 0) {
      value = Slice(*value, 0, width);  // The opcode may hold the whole union.
    }
    if (!value) Control_.Flags |= kControlComputedDefault;
    return !value || SetForStore(fields.DefaultId, *value);
  }

  bool SetForStore(uint16_t storeId, ByteSpan value) {
    if (!Prepare()) return false;
    if (storeId == EFI_HII_DEFAULT_CLASS_STANDARD) Set(Slot::Standard, value);
    if (storeId == EFI_HII_DEFAULT_CLASS_MANUFACTURING || storeId == kOldManufacturingId) {
      Set(Slot::Manufacturing, value);
    }
    if (++StoreCount_ > kMaxDefaultStores) return true;

    ByteBuffer& values = Control_.Defaults->Values;
    const size_t entry = values.size();
    if (!values.Resize(entry + sizeof(storeId) + Width_)) return false;
    WriteAt(values, entry, storeId);
    CopyBytes(MutableByteSpan{values}.last(Width_), value);
    return true;
  }

  bool Set(Slot slot, ByteSpan value) {
    if (!Prepare()) return false;
    const MutableByteSpan field = MutableByteSpan{Control_.Defaults->Values}.subspan(
        static_cast<size_t>(slot) * Width_, Width_);
    std::ranges::fill(field, 0);
    CopyBytes(field, value);
    return true;
  }

  // A question gets its defaults only once it names one.
  bool Prepare() {
    if (Control_.Defaults) return true;
    const auto defaults = MakeRef<ControlDefaults>();
    if (!defaults || !defaults->Values.Resize(2 * Width_)) return false;
    defaults->Width = Width_;
    Control_.Defaults = defaults;
    return true;
  }

  SETUP_CONTROL& Control_;
  size_t Width_;
  size_t StoreCount_ = 0;
};

}  // namespace

bool ScanQuestionDefaults(SETUP_CONTROL& control) {
  const size_t width = control.Question.Is(EFI_IFR_REF_OP) ? sizeof(EFI_HII_REF)
                                                           : GetQuestionWidth(control.Question);
  return width == 0 || DefaultsScanner{control, width}.Scan();
}
