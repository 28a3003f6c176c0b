/*
 * Implements the fixture: a driver that publishes forms, and simple replacements for the functions
 * the engine calls in the graphical setup. The replacements record what they are told in
 * gPresentation, except that apply and discard requests really save or reload the shown page.
 * Reads and writes of a driver's values arrive at its Extract and Route, which work on Stored
 * through the engine's own config routing. FormsTest::SetUp must run before forms are published,
 * and EnterSetup after it, since that is what builds the tables and loads the caches.
 */
#include "tests/host/forms/forms_test.h"

#include <fstream>

#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/questions/page_values.h"
#include "engine/tables/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables/defaults.h"
#include "forms/board_data.h"
#include "platform/protocols/post_services.h"

namespace {

// From "GUID=..&NAME=..&PATH=01&OFFSET=0" this returns "OFFSET=0". The + 1 inside steps over the
// ampersand of PATH itself. Text that ends with its path comes back whole, because npos + 1 is 0.
std::u16string_view AfterHeader(std::u16string_view text) {
  return text.substr(text.find(u'&', text.find(u"&PATH=") + 1) + 1);
}

EFI_STATUS RecordMessage(const char16_t* title, const char16_t* message) {
  gPresentation.Messages.push_back(std::u16string{title} + u": " + message);
  return EFI_SUCCESS;
}

constexpr POST_SERVICES_INTERFACE kPostServices{
    .ShowPostMessageBox = [](auto title, auto text, auto...) { return RecordMessage(title, text); },
    .ShowPostInfoBox = [](auto title, auto text, auto...) { return RecordMessage(title, text); },
};

}  // namespace

// Other requests succeed without any effect.
EFI_STATUS ProcessActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  if (request == EFI_BROWSER_ACTION_REQUEST_FORM_APPLY) SavePageValues(gPresentation.Shown);
  if (request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD) ReloadPageValues(gPresentation.Shown);
  return EFI_SUCCESS;
}
uint16_t GetShownFormPage() { return gPresentation.Shown; }
void GoToForm(uint16_t pageId) { gPresentation.Shown = pageId; }
void DropFormPage(const SETUP_PAGE& page) { gPresentation.Dropped.push_back(page.PageId); }
void RebindFormPageControls() {}

FormDriver::FormDriver(ByteSpan packageList, uint8_t slot) {
  // The protocol holds plain function pointers, so these lambdas cannot capture the driver and
  // recover it from self. They are all set before the last line hands this object to the machine.
  ExtractConfig = [](auto self, auto... arguments) { return Of(self).Extract(arguments...); };
  RouteConfig = [](auto self, auto... arguments) { return Of(self).Route(arguments...); };
  Callback = [](auto self, EFI_BROWSER_ACTION action, auto... arguments) {
    Of(self).Actions.push_back(action);
    return Of(self).OnCall({action, arguments...});
  };
  Handle = firmware::Machine::Current().AddDriversForms(packageList, this, slot);
}

FormDriver& FormDriver::Of(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self) {
  // Valid because the protocol is the base class of FormDriver and self is always the pointer that
  // the constructor registered.
  return const_cast<FormDriver&>(static_cast<const FormDriver&>(*self));
}

EFI_STATUS FormDriver::Extract(const char16_t* request, const char16_t** progress,
                               char16_t** results) {
  const std::u16string wanted{AfterHeader(request)};
  if (EFI_ERROR(ExtractStatus)) return ExtractStatus;
  if (wanted.starts_with(u"OFFSET=")) {
    return gHiiConfigRouting->BlockToConfig(gHiiConfigRouting, request, BytesOf(Stored).data(),
                                            sizeof(Stored), results, progress);
  }
  // A named value is answered only if it is the single name in the request: "..&Level" becomes
  // "..&Level=0102". The caller takes over the string.
  if (!NamedValues.contains(wanted)) return EFI_NOT_FOUND;
  *results = WideString::Copy(request + (u"=" + NamedValues[wanted])).Release();
  return *results ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FormDriver::Route(const char16_t* configuration, const char16_t** progress) {
  // Recorded first, so that a refused write can be seen as well. A named value is only recorded
  // and changes nothing in NamedValues.
  Routed.emplace_back(AfterHeader(configuration));
  if (EFI_ERROR(RouteStatus) || !Routed.back().starts_with(u"OFFSET=")) return RouteStatus;
  size_t size = sizeof(Stored);
  return gHiiConfigRouting->ConfigToBlock(gHiiConfigRouting, configuration,
                                          MutableBytesOf(Stored).data(), &size, progress);
}

void FormsTest::SetUp() {
  std::ifstream strings{"generated/resources/strings.bin", std::ios::binary};
  gModuleHiiHandle = Hii.Add(Bytes{std::istreambuf_iterator<char>{strings}, {}});
  Handles.Install(&kPostServices);
  ASSERT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
  ASSERT_EQ(ParseSetupDataHeader(forms::board::kSetupData), EFI_SUCCESS);
}

FormDriver& FormsTest::Publish(ByteSpan packageList, uint8_t slot) {
  // The list keeps its elements in place, which the registered protocol pointers and the returned
  // references rely on.
  return FormDrivers_.emplace_back(packageList, slot);
}

void FormsTest::EnterSetup() {
  // The tables come first, as the caches are filled for the variables they describe. A failing
  // ASSERT leaves only this function, and the test itself goes on.
  ASSERT_EQ(BuildDynamicFormSetTable(), EFI_SUCCESS);
  ASSERT_EQ(LoadDefaultCaches(), EFI_SUCCESS);
  ASSERT_EQ(LoadVariableCache(&gStdDefaultCache), EFI_SUCCESS);
}

SETUP_PAGE& FormsTest::Page(EFI_HII_HANDLE handle, uint16_t formId) {
  SETUP_PAGE* page = FindPageByHandleAndFormId(handle, formId);
  if (!page) firmware::Fault("no such page");
  return *page;
}

SETUP_CONTROL& FormsTest::Question(EFI_HII_HANDLE handle, uint16_t id) {
  const auto page = std::ranges::find(GetPages(), handle, &SETUP_PAGE::HiiHandle);
  // Any page of the form set will do, as FindQuestion goes on to the other pages of the set.
  SETUP_CONTROL* question = page == GetPages().end() ? nullptr : FindQuestion((*page)->PageId, id);
  if (!question) firmware::Fault("no such question");
  return *question;
}

uint64_t FormsTest::DynamicPageCount() {
  return LoadLittleEndian(CachedVariable(kDynamicPageCountVariable));
}

void GadgetTest::SetUp() {
  FormsTest::SetUp();
  Driver = &Publish(forms::gadget::kPackageList);
  // Set before EnterSetup, which reads the driver's values into the cache.
  Driver->Stored.Speed = 1;
  Driver->NamedValues = {{u"Level", u"0102"}, {u"Tag", u"00410042"}, {u"Eve", u"07"}};
  EnterSetup();
  gPresentation.Shown = Page(Driver->Handle, forms::gadget::form::kMain).PageId;
}

void GadgetTest::Set(uint16_t id, uint64_t value) const {
  ASSERT_EQ(SetControlNumber(Question(id), value), EFI_SUCCESS);
}

EFI_STATUS GadgetTest::Edit(uint16_t id, uint64_t value) const {
  // The order matters: the saved value is what the driver sees in the cache at the first call, and
  // what a refusal brings back.
  SaveOldValueForCallback(&Question(id));
  Set(id, value);
  return InvokeQuestionCallback(Question(id), CallbackRequest::Change);
}
