#include "engine/questions/rewrite.h"

#include "engine/ifr/accessors.h"
#include "engine/questions/conditions.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"

namespace {

constexpr EFI_IFR_OP_HEADER kEnd{EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER), 0};

struct [[gnu::packed]] GeneratedOption {
  EFI_IFR_ONE_OF_OPTION Fields;
  uint16_t Value;
};
static_assert(sizeof(GeneratedOption) == 8);

// Every generated option carries this flag, and the preferred one the default flag too.
constexpr uint8_t kGeneratedOptionFlag = 0x01;
constexpr size_t kLongestOpcode = 0x7F;  // Its length has seven bits.

// Every generated option is a copy of the first option that the form gave the question, so that
// whatever else the form put into it stays. A question without one gets options of 16 bits.
class OptionTemplate {
 public:
  explicit OptionTemplate(IfrOp option) {
    ByteSpan bytes = option ? option.Bytes() : ByteSpan{};
    if (bytes.size() < sizeof(EFI_IFR_ONE_OF_OPTION) || bytes.size() > sizeof(Bytes_)) {
      bytes = BytesOf(kPlainOption);
    }
    Length_ = bytes.size();
    std::ranges::copy(bytes, Bytes_);
    auto fields = *ReadAt<EFI_IFR_ONE_OF_OPTION>(bytes, 0);
    // What the form put into the template's scope is not copied.
    fields.Header.Scope = 0;
    std::ranges::copy(BytesOf(fields), Bytes_);
    ValueWidth_ = std::min(GetTypeWidth(fields.Type), Length_ - sizeof(EFI_IFR_ONE_OF_OPTION));
  }

  // The template with the option's text, value and default flag.
  ByteSpan Make(const QuestionOption& option, bool preferred) {
    const MutableByteSpan bytes{Bytes_, Length_};
    StoreLittleEndian(bytes.subspan(offsetof(EFI_IFR_ONE_OF_OPTION, Option), sizeof(EFI_STRING_ID)),
                      option.Text);
    bytes[offsetof(EFI_IFR_ONE_OF_OPTION, Flags)] =
        kGeneratedOptionFlag | (preferred ? EFI_IFR_OPTION_DEFAULT : 0);
    StoreLittleEndian(bytes.subspan(sizeof(EFI_IFR_ONE_OF_OPTION), ValueWidth_), option.Value);
    return bytes;
  }

 private:
  static constexpr GeneratedOption kPlainOption{
      {{EFI_IFR_ONE_OF_OPTION_OP, sizeof(GeneratedOption), 0}, 0, 0, EFI_IFR_TYPE_NUM_SIZE_16}, 0};

  uint8_t Bytes_[kLongestOpcode] = {};
  size_t Length_ = 0;
  size_t ValueWidth_ = 0;
};

// Puts together a control's conditions around a question, without the other statements in them.
class Rewriter {
 public:
  explicit Rewriter(SETUP_CONTROL& control) : Control_(control) {}

  // Has a 16-bit field of one of the opcodes changed on the way.
  Rewriter& Patch(IfrOp op, size_t offset, uint16_t value) {
    PatchPosition_ = op.Position() + offset;
    PatchValue_ = value;
    return *this;
  }

  bool KeepQuestion() {
    const size_t position = Begin();
    Copy(Control_.Question.BytesWithScope(), Control_.Question.Position());
    return Finish(position);
  }

  bool ReplaceOptions(std::span<const QuestionOption> options, std::optional<size_t> preferred) {
    const size_t position = Begin();
    auto header = Control_.Question.As<EFI_IFR_OP_HEADER>();
    header.Scope = 1;
    Writer_.Write(header).WriteBytes(Control_.Question.Tail<EFI_IFR_OP_HEADER>());
    OptionTemplate model{Control_.Question.FindInScope(EFI_IFR_ONE_OF_OPTION_OP)};
    for (size_t index = 0; index < options.size(); ++index) {
      Writer_.WriteBytes(model.Make(options[index], index == preferred));
    }
    Writer_.Write(kEnd);
    return Finish(position);
  }

 private:
  // Returns the position that the question gets.
  size_t Begin() {
    OpenConditions(InnermostCondition(Control_));
    return sizeof(EFI_HII_PACKAGE_HEADER) + Writer_.Size();
  }

  void OpenConditions(IfrOp innermost) {
    if (!innermost) return;
    OpenConditions(EnclosingCondition(Control_, innermost));
    Copy(innermost.Bytes(), innermost.Position());
    for (const IfrOp op : GetExpression(innermost)) Copy(op.BytesWithScope(), op.Position());
    ++OpenScopes_;
  }

  void Copy(ByteSpan bytes, size_t position) {
    if (PatchPosition_ < position ||
        PatchPosition_ + sizeof(PatchValue_) > position + bytes.size()) {
      Writer_.WriteBytes(bytes);
      return;
    }
    const size_t offset = PatchPosition_ - position;
    Writer_.WriteBytes(bytes.first(offset)).Write(PatchValue_);
    Writer_.WriteBytes(bytes.subspan(offset + sizeof(PatchValue_)));
  }

  bool Finish(size_t questionPosition) {
    for (size_t scope = 0; scope < OpenScopes_; ++scope) Writer_.Write(kEnd);
    const auto opcodes = Writer_.Finish();
    const Ref<IfrPackage> package = opcodes ? IfrPackage::FromOpcodes(*opcodes) : nullptr;
    if (!package) return false;
    SetControlQuestion(Control_, package->At(questionPosition));
    Control_.Condition = OpenScopes_ > 0 ? package->First() : IfrOp{};
    Control_.Package = package;
    return true;
  }

  SETUP_CONTROL& Control_;
  ByteWriter Writer_;
  size_t OpenScopes_ = 0;
  size_t PatchPosition_ = 0;  // No opcode lies at 0.
  uint16_t PatchValue_ = 0;
};

bool SetQuestionField(SETUP_CONTROL& control, size_t offset, uint16_t value) {
  return IsQuestion(control.Question) &&
         Rewriter{control}.Patch(control.Question, offset, value).KeepQuestion();
}

}  // namespace

bool SetQuestionOptions(SETUP_CONTROL& control, std::span<const QuestionOption> options,
                        std::optional<size_t> defaultPosition) {
  return IsQuestion(control.Question) && Rewriter{control}.ReplaceOptions(options, defaultPosition);
}

bool SetQuestionPrompt(SETUP_CONTROL& control, EFI_STRING_ID prompt) {
  if (!SetQuestionField(control, offsetof(EFI_IFR_REF5, Question.Header.Prompt), prompt)) {
    return false;
  }
  control.Prompt = prompt;
  return true;
}

bool SetQuestionHelp(SETUP_CONTROL& control, EFI_STRING_ID help) {
  if (!SetQuestionField(control, offsetof(EFI_IFR_REF5, Question.Header.Help), help)) return false;
  control.Help = help;
  return true;
}

bool SetQuestionOffset(SETUP_CONTROL& control, uint16_t offset) {
  return SetQuestionField(control, offsetof(EFI_IFR_REF5, Question.VarStoreInfo), offset);
}

bool SetConditionValue(SETUP_CONTROL& control, uint16_t value) {
  const auto special = FindSpecialControlRecord(control);
  return special && Rewriter{control}
                        .Patch(special->Test, GetTestValueOffset(special->Test), value)
                        .KeepQuestion();
}
