#include "engine/expressions/operands.h"

#include "engine/expressions/operators.h"
#include "engine/forms/export.h"
#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"

namespace {

bool IsId(const IFR_VALUE& value) { return value.IsInteger() && value.Number <= UINT16_MAX; }

std::optional<uint64_t> GetQuestionNumber(const SETUP_CONTROL* question) {
  if (!question || !GetControlStorage(*question)) return 0;
  return GetControlNumber(*question);
}

bool ListContains(IfrOp list, uint16_t wanted) {
  ByteReader values{list.Tail<EFI_IFR_EQ_ID_VAL_LIST>()};
  for (size_t left = list.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength; left > 0; --left) {
    if (values.Read<uint16_t>() == wanted) return true;
  }
  return false;
}

// The page on which a QUESTION_REF3 looks; nothing if its device path fits several form sets.
std::optional<uint16_t> FindReferencedPage(const SETUP_CONTROL& control, IfrOp op) {
  const auto target = op.As<EFI_IFR_QUESTION_REF3_3>();
  if (target.Guid != kZeroGuid) {
    if (const SETUP_PAGE* page = FindFormSetByGuid(target.Guid)) return page->PageId;
  }
  if (target.DevicePath == 0) return control.PageId;

  const std::u16string_view path = KeptHiiString(control.HiiHandle, target.DevicePath);
  std::optional<uint16_t> found;
  for (const SETUP_PAGE* page : GetPages()) {
    const bool isTop = page->ParentPageId == kRootPage || page->Has(kPageAddedByDriver);
    if (!page->IsPresent() || !isTop || !HasDevicePathText(page->HiiHandle, path)) continue;
    if (found) return std::nullopt;
    found = page->PageId;
  }
  return found.value_or(control.PageId);
}

std::optional<ControlStorage> FindStoreField(const SETUP_CONTROL& control, IfrOp op) {
  const auto field = op.As<EFI_IFR_GET>();
  const size_t width = GetTypeWidth(field.VarStoreType);
  const auto store = FindVariableByVarStoreId(control.HiiHandle, field.VarStoreId);
  if (!store || width == 0) return std::nullopt;
  if (!GetSetupVariable(*store)->Has(kVariableNameValue)) {
    return ControlStorage{*store, field.VarStoreInfo.VarOffset, width};
  }

  const WideString name = FetchHiiString(control.HiiHandle, field.VarStoreInfo.VarName);
  const auto named = FindSetupVariable([&](const SETUP_VARIABLE& variable) {
    return variable.HiiHandle == control.HiiHandle && variable.VarStoreId == field.VarStoreId &&
           name == variable.NameView();
  });
  return named ? std::optional{ControlStorage{*named, 0, width}} : std::nullopt;
}

}  // namespace

IfrResult GetQuestionValueById(uint16_t pageId, uint16_t questionId) {
  const SETUP_CONTROL* question = FindQuestion(pageId, questionId);
  const IfrOp op = question ? question->Question : IfrOp{};
  if (op.Is(EFI_IFR_STRING_OP)) return StringValue(GetControlText(*question));
  const auto number = GetQuestionNumber(question);
  if (!number) return std::nullopt;
  return op.Is(EFI_IFR_CHECKBOX_OP) ? BooleanValue(*number != 0) : NumberValue(*number);
}

EFI_STATUS SetQuestionValue(const SETUP_CONTROL& control, const IFR_VALUE& value) {
  if (GetQuestionValueType(control.Question) == EFI_IFR_TYPE_STRING) {
    return value.IsString() ? SetControlText(control, value.Text) : EFI_INVALID_PARAMETER;
  }
  return value.HasNumber() ? SetControlNumber(control, value.Number) : EFI_INVALID_PARAMETER;
}

IfrResult GetOwnValue(const SETUP_CONTROL& control) {
  if (!control.IsCheck()) return GetQuestionValueById(control.PageId, control.QuestionId);

  // A text that has not been entered yet is not objected to.
  IfrResult value = GetQuestionValueById(control.PageId, control.CheckedQuestionId);
  if (value && value->IsString() && value->Text.empty()) return std::nullopt;
  return value;
}

IfrResult TestQuestion(const SETUP_CONTROL& control, IfrOp op) {
  if (op.Is(EFI_IFR_EQ_ID_ID_OP)) {
    const auto ids = op.As<EFI_IFR_EQ_ID_ID>();
    const IfrResult left = GetQuestionValueById(control.PageId, ids.QuestionId1);
    const IfrResult right = GetQuestionValueById(control.PageId, ids.QuestionId2);
    const auto order = left && right ? CompareIfrValues(*left, *right) : std::nullopt;
    return order ? IfrResult{BooleanValue(std::is_eq(*order))} : std::nullopt;
  }

  const auto test = op.As<EFI_IFR_EQ_ID_VAL>();
  const auto number = GetQuestionNumber(FindQuestion(control.PageId, test.QuestionId));
  if (!number) return std::nullopt;
  if (op.Is(EFI_IFR_EQ_ID_VAL_OP)) return BooleanValue(*number == test.Value);
  return BooleanValue(ListContains(op, static_cast<uint16_t>(*number)));
}

IfrResult GetReferencedQuestion(const SETUP_CONTROL& control, IfrOp op, const IFR_VALUE& id) {
  const auto page =
      op.Is(EFI_IFR_QUESTION_REF3_OP) ? FindReferencedPage(control, op) : control.PageId;
  if (!page || !IsId(id)) return std::nullopt;
  return GetQuestionValueById(*page, static_cast<uint16_t>(id.Number));
}

IfrResult GetReferencedString(const SETUP_CONTROL& control, const IFR_VALUE& id) {
  if (!IsId(id)) return std::nullopt;
  return StringValue(
      FetchHiiString(control.HiiHandle, static_cast<EFI_STRING_ID>(id.Number)).view());
}

IfrResult GetStoreValue(const SETUP_CONTROL& control, IfrOp op) {
  const auto field = FindStoreField(control, op);
  const auto number = field ? GetStoredNumber(*field) : std::nullopt;
  return number ? IfrResult{NumberValue(*number)} : std::nullopt;
}

IfrResult SetStoreValue(const SETUP_CONTROL& control, IfrOp op, IFR_VALUE value) {
  const auto field = FindStoreField(control, op);
  if (!field) return std::nullopt;
  if (value.HasNumber() && EFI_ERROR(SetStoredNumber(*field, value.Number))) return std::nullopt;
  return value;
}
