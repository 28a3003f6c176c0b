#include "setupapp/popups/password_popup.h"

#include "engine/hii/strings.h"
#include "engine/ifr/accessors.h"
#include "gui/controls/text_edit.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/model/layout.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/password_entry.h"
#include "setupapp/popups/popup.h"
#include "setupapp/theme.h"

namespace {

enum Element : ElementId { kPage = 1, kCard, kSubject, kCurrentRow, kCurrent, kNew, kConfirmation };

// The form may be rendered anew while the popup is open.
struct PasswordDetail final : NodeDetail {
  explicit PasswordDetail(SETUP_CONTROL question) : Question(std::move(question)) {}
  SETUP_CONTROL Question;
};

constinit NodeRef gPasswordPopup;

Ref<PasswordDetail> BoundDetail() {
  return gPasswordPopup ? gPasswordPopup->Descriptor.DetailAs<PasswordDetail>() : nullptr;
}

void BindPasswordPopup(const SETUP_CONTROL& question);

void ShowBoundPopup() { ShowElementPage(gPasswordPopup.get()); }

// The popup waits behind the message, with new fields: the old ones wipe their texts as they go.
void AskAgain(const SETUP_CONTROL& question, const Confirmation& message, ConfirmAction onOk,
              ConfirmAction onCancel) {
  BindPasswordPopup(question);
  AskConfirmation(message, onOk, onCancel);
}

void Store(const SETUP_CONTROL& question, std::u16string_view password) {
  // First, since the question's driver may bring up a page of its own.
  DismissPopup(gPasswordPopup.get());
  const EFI_STATUS status = StorePassword(question, password);
  RefreshCurrentFormTexts();
  // Unsupported: the board cannot encode it, and clear text is not stored in its place.
  if (status == EFI_UNSUPPORTED) {
    AskAgain(question, {Str::ErrorTitle, Str::PasswordNotStored}, ShowBoundPopup, nullptr);
  } else if (EFI_ERROR(status)) {
    AskAgain(question, {Str::ErrorTitle, Str::InvalidPassword}, ShowBoundPopup, nullptr);
  }
}

void ClearPassword() {
  if (const Ref<PasswordDetail> detail = BoundDetail()) Store(detail->Question, {});
}

SecretString TypedText(ElementId id) {
  const ELEMENT_NODE* node = FindElementById(gPasswordPopup, id);
  const CTextEdit* field = node ? node->WidgetAs<CTextEdit>() : nullptr;
  return WideString::Copy(field ? field->GetEditText() : u"");
}

void OnPasswordOk() {
  const Ref<PasswordDetail> detail = BoundDetail();
  const SecretString current = TypedText(kCurrent);
  const SecretString password = TypedText(kNew);
  const SecretString confirmation = TypedText(kConfirmation);
  if (!detail || !current || !password || !confirmation) return;

  const SETUP_CONTROL& question = detail->Question;
  switch (CheckPasswordEntry(question, {current, password, confirmation})) {
    case PasswordVerdict::Accepted:
      return Store(question, password);
    case PasswordVerdict::ClearRequested:
      return AskAgain(question, {Str::WarningTitle, Str::ClearOldPasswordPrompt}, ClearPassword,
                      ShowBoundPopup);
    case PasswordVerdict::Rejected:
      return AskAgain(question, {Str::ErrorTitle, Str::InvalidPassword}, ShowBoundPopup, nullptr);
    case PasswordVerdict::WrongCurrentPassword:
      return AskAgain(question, {Str::ErrorTitle, Str::InvalidCurrentPassword}, ShowBoundPopup,
                      nullptr);
    case PasswordVerdict::CurrentPasswordUncheckable:
      return AskAgain(question, {Str::ErrorTitle, Str::PasswordUncheckable}, ShowBoundPopup,
                      nullptr);
    case PasswordVerdict::CurrentPasswordDamaged:
      return AskAgain(question, {Str::ErrorTitle, Str::PasswordDamaged}, ShowBoundPopup, nullptr);
  }
}

AuxData FieldLimits(const ELEMENT_NODE& /*field*/) {
  const Ref<PasswordDetail> detail = BoundDetail();
  if (!detail) return {};
  return TextLimits{0, static_cast<uint16_t>(GetQuestionMaximum(detail->Question.Question))};
}

NodeValue EmptyText(const ELEMENT_NODE& /*field*/) { return WideString::Allocate(0); }

// Only what every keyboard layout can type at the prompt during POST.
bool TypeIntoPasswordField(ELEMENT_NODE& /*field*/, ControlEvent event, const ControlValue& value) {
  char16_t* const typed = value.Character();
  if (typed && (*typed < u' ' || *typed > u'~')) *typed = kRejectedCharacter;
  return typed != nullptr || event == ControlEvent::PasswordEntered;
}

constexpr DesignRect kCardArea = theme::Centered(480, 300);
constexpr int32_t kFieldPitch = 68;

// A field's caption and box, `index` fields below the first.
constexpr LAYOUT_RECORD FieldCaption(int32_t index, Str caption) {
  return Row(kCard, theme::kCaption)
      .At(theme::BodyArea(kCardArea, 20 + index * kFieldPitch))
      .Caption(caption);
}

constexpr LAYOUT_RECORD Field(int32_t index, ElementId id) {
  return Row(kCard, theme::kEditBox)
      .Named(id)
      .At(theme::BodyArea(kCardArea, 20 + theme::kLineHeight + index * kFieldPitch))
      .Value(ValueKind::Password, EmptyText)
      .Limits(FieldLimits)
      .OnEvent(TypeIntoPasswordField);
}

// The card is laid out for a first password, and grows by a field when there is a current one.
// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPopupPage).OnCancel(ClosePopup),
    Row(kPage, theme::kPopupCard).Named(kCard).At(kCardArea),
    Row(kCard, theme::kTitle).At(theme::TitleArea(kCardArea)).Caption(Str::EnterPassword),
    Row(kCard, theme::kCaption).Named(kSubject).At(theme::BodyArea(kCardArea, -12))
        .With(Property::TextColor, theme::kAccentColor),
    FieldCaption(0, Str::EnterCurrentPassword).Named(kCurrentRow),
    Field(0, kCurrent),
    FieldCaption(0, Str::CreateNewPassword),
    Field(0, kNew),
    FieldCaption(1, Str::ConfirmNewPassword),
    Field(1, kConfirmation),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 1))
        .Caption(Str::Ok).OnActivate(OnPasswordOk),
    Row(kCard, theme::kButton).At(theme::ButtonArea(kCardArea, 0))
        .Caption(Str::Cancel).OnActivate(ClosePopup),
};
// clang-format on

void BindPasswordPopup(const SETUP_CONTROL& question) {
  const Ref<PasswordDetail> detail = MakeRef<PasswordDetail>(question);
  if (!BuildPage(gPasswordPopup, kLayout) || !detail) return FreeElementTree(gPasswordPopup.get());
  gPasswordPopup->Descriptor.Detail = detail;
  SetNodeText(FindElementById(gPasswordPopup, kSubject),
              FetchHiiString(question.HiiHandle, question.Prompt));

  ELEMENT_NODE* const current = FindElementById(gPasswordPopup, kCurrent);
  if (IsPasswordStored(question)) return GrowPopupBelow(current, kFieldPitch);
  FreeElementTree(current);
  FreeElementTree(FindElementById(gPasswordPopup, kCurrentRow));
}

}  // namespace

void ShowPasswordPopup(const SETUP_CONTROL& question) {
  BindPasswordPopup(question);
  ShowBoundPopup();
}
