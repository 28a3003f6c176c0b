#include "engine/questions/callback_value.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "engine/variables/cache.h"

CallbackValue::~CallbackValue() {
  // HII cannot delete a string, and anyone may read it.
  if (TextId_ != 0 && Control_.Question.Is(EFI_IFR_PASSWORD_OP)) {
    NewStringAllLanguages(Control_.HiiHandle, TextId_, u"");
  }
}

EFI_STATUS CallbackValue::Load(SecretString pendingText) {
  const IfrOp question = Control_.Question;
  if (!IsQuestion(question)) return EFI_UNSUPPORTED;
  Type_ = GetQuestionValueType(question);
  if (question.Is(EFI_IFR_ACTION_OP)) Value_.string = question.As<EFI_IFR_ACTION>().QuestionConfig;
  if (question.Is(EFI_IFR_ACTION_OP, EFI_IFR_REF_OP)) return EFI_SUCCESS;
  if (GetClockStorage(question) != QF_TIME_STORAGE_NORMAL) return LoadClock();

  Cached_ = SnapshotQuestionValue(Control_);
  if (Cached_.empty()) return EFI_INVALID_PARAMETER;
  if (Type_ == EFI_IFR_TYPE_STRING) return LoadText(std::move(pendingText));
  if (Cached_.size() > sizeof(Value_) && !LongValue_.Resize(Cached_.size())) {
    return EFI_OUT_OF_RESOURCES;
  }
  CopyBytes(Bytes(), Cached_);
  return EFI_SUCCESS;
}

EFI_STATUS CallbackValue::Displace(ByteSpan oldValue) {
  if (oldValue.size() != Cached_.size() || SameBytes(oldValue, Cached_)) return EFI_SUCCESS;
  Displaced_ = true;
  return StoreBytes(oldValue);
}

EFI_STATUS CallbackValue::Store() {
  if (Cached_.empty()) return EFI_SUCCESS;
  if (Type_ == EFI_IFR_TYPE_STRING) {
    // A password from the cache is encoded already: only clear text may be stored as text.
    const SecretString text = FetchHiiString(Control_.HiiHandle, Value_.string);
    if (!text) return EFI_OUT_OF_RESOURCES;
    if (TextIsPending_ || text != Text_.view()) return SetControlText(Control_, text);
  } else if (const ByteSpan bytes = Bytes().first(Cached_.size()); !SameBytes(bytes, Cached_)) {
    return StoreBytes(bytes);
  }

  // The driver may have set the cache through the browser meanwhile: do not write without need.
  return Displaced_ ? StoreBytes(Cached_) : EFI_SUCCESS;
}

EFI_IFR_TYPE_VALUE* CallbackValue::Data() {
  return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(Bytes().data());
}

MutableByteSpan CallbackValue::Bytes() {
  return LongValue_.empty() ? MutableBytesOf(Value_) : MutableByteSpan{LongValue_};
}

EFI_STATUS CallbackValue::LoadClock() {
  EFI_TIME now{};
  const EFI_STATUS status = ReadDateTimeValue(Control_, now);
  if (Type_ == EFI_IFR_TYPE_DATE) {
    Value_.date = {now.Year, now.Month, now.Day};
  } else {
    Value_.time = {now.Hour, now.Minute, now.Second};
  }
  return status;
}

EFI_STATUS CallbackValue::LoadText(SecretString pendingText) {
  TextIsPending_ = pendingText && Control_.Question.Is(EFI_IFR_PASSWORD_OP);
  Text_ = TextIsPending_ ? std::move(pendingText) : SecretString{GetControlText(Control_)};
  const EFI_STRING_ID id = Text_ ? AddStringAllLanguages(Control_.HiiHandle, Text_) : kNoStringId;
  if (id == kNoStringId) return EFI_OUT_OF_RESOURCES;
  Value_.string = TextId_ = id;
  return EFI_SUCCESS;
}

EFI_STATUS CallbackValue::StoreBytes(ByteSpan bytes) const {
  const auto storage = GetControlStorage(Control_);
  return storage ? SetCachedValue(storage->Variable, storage->Offset, bytes) : EFI_NOT_FOUND;
}
