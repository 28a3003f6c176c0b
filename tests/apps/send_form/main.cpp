// An application that shows its own form twice through Form Browser2. The form's rows bring up the
// popups of the POST services, and their answers are reported.
#include <array>

#include "forms/popups_data.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/console.h"
#include "platform/uefi/hii.h"
#include "tests/apps/report.h"

namespace {

namespace form = forms::popups;

constinit EFI_HII_HANDLE gForms = nullptr;

void AskQuestion(const POST_SERVICES_INTERFACE& post) {
  uint8_t answer = kMessageBoxNoResult;
  post.ShowPostMessageBox(u"Question", u"Does the box work?", MessageBoxType::YesNo, &answer);
  Report("message: answer %d", answer);
}

void OfferMenu(const POST_SERVICES_INTERFACE& post) {
  std::array<POST_MENU_ITEM, 3> items{{{.StringId = form::string::kRed, .HotKey = {}},
                                       {.StringId = form::string::kGreen, .HotKey = {}},
                                       {.StringId = form::string::kBlue, .HotKey = {}}}};
  items[1].State = MenuItemState::Hidden;
  uint16_t selection = 0;
  const EFI_STATUS status =
      post.ShowPostMenu(gForms, form::string::kMenuTitle, form::string::kMenuHelp, items.data(),
                        items.size(), &selection);
  Report("menu: %r, item %d", status, selection);
}

// The box stays until a key is pressed.
void ShowProgress(const POST_SERVICES_INTERFACE& post) {
  constexpr uint64_t kPercent = 42;
  void* box = nullptr;
  const auto step = [&](ProgressBoxAction action) {
    return post.ShowPostProgressMessageBox(action, u"Working", u"This takes a moment.", nullptr,
                                           kPercent, &box, nullptr);
  };
  step(ProgressBoxAction::Open);
  Report("progress: %r", step(ProgressBoxAction::Update));
  for (EFI_INPUT_KEY key; EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key));) continue;
  step(ProgressBoxAction::Close);
}

EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* /*self*/, EFI_BROWSER_ACTION action,
                    EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* /*value*/,
                    EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  const auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  if (action != EFI_BROWSER_ACTION_CHANGED || !post) return EFI_UNSUPPORTED;
  if (id == form::question::kMessage) AskQuestion(*post);
  if (id == form::question::kMenu) OfferMenu(*post);
  if (id == form::question::kProgress) ShowProgress(*post);
  return EFI_SUCCESS;
}

constexpr auto kNothingStored = [](auto...) { return EFI_NOT_FOUND; };
constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{kNothingStored, kNothingStored, Callback};

}  // namespace

extern "C" EFI_STATUS TestMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(form::kPackageList);
  InstallProtocol(image, &kConfigAccess);
  database->NewPackageList(database, list, image, &gForms);

  for (const int run : {1, 2}) {
    Report("run %d: begins", run);
    Report("run %d: %r", run, browser->SendForm(browser, &gForms, 1, nullptr, 0, nullptr, nullptr));
  }
  for (;;) DelayMilliseconds(1000);
}
