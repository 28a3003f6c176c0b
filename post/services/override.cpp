#include "post/services/override.h"

#include "engine/boot_options.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "platform/protocol.h"
#include "post/logo/bgrt.h"
#include "textui/console.h"

namespace {

constinit POST_SCREEN_OVERRIDE_INTERFACE* gPostOverride = nullptr;

// The language list in the layout that the override reads.
class SharedLanguages {
 public:
  // Without memory the list is left short.
  void Refresh() {
    Records_.Clear();
    WideCodes_.Clear();
    for (const LANGUAGE_ENTRY& language : Languages()) {
      if (!WideCodes_.Append(Widen(language.Code)) ||
          !Records_.Append({language.Code.c_str(), WideCodes_.back().c_str(), language.Name.c_str(),
                            language.NameId})) {
        break;
      }
    }
    List = Records_.data();
    Count = Records_.size();
  }

  OVERRIDE_LANGUAGE* List = nullptr;
  uint64_t Count = 0;

 private:
  Vector<OVERRIDE_LANGUAGE> Records_;
  Vector<WideString> WideCodes_;
};

constinit SharedLanguages gSharedLanguages;

struct SharedDatum {
  OverrideDatum Id;
  void* Pointer;
  void* Value;
};

constexpr SharedDatum kSharedData[] = {
    {OverrideDatum::HiiHandle, &gModuleHiiHandle, nullptr},
    {OverrideDatum::Languages, &gSharedLanguages.List, &gSharedLanguages.Count},
    {OverrideDatum::GraphicsOutput, &gGraphicsOutput, nullptr},
    {OverrideDatum::PostState, nullptr, &gPostState},
    {OverrideDatum::LogoShown, nullptr, &gLogoShown},
    {OverrideDatum::DisplayFlags, nullptr, &gPostDisplayFlags},
    {OverrideDatum::DisabledOptionMarker, nullptr, &gDisabledOptionMarker},
    {OverrideDatum::DisabledDriverMarker, nullptr, &gDisabledDriverMarker},
    {OverrideDatum::BgrtTable, nullptr, &gBgrtTable},
    {OverrideDatum::BgrtTableKey, nullptr, &gBgrtTableKey},
};

}  // namespace

POST_SCREEN_OVERRIDE_INTERFACE* ShareEngineDataWithOverride() {
  if (!gPostOverride && ForgetWithFirmware([] { gPostOverride = nullptr; })) {
    gPostOverride = LocateProtocol<POST_SCREEN_OVERRIDE_INTERFACE>();
  }
  if (!gPostOverride) return nullptr;

  gSharedLanguages.Refresh();
  EFI_STATUS lastStatus = EFI_SUCCESS;
  for (const SharedDatum& datum : kSharedData) {
    lastStatus = gPostOverride->SetData(datum.Id, 1, datum.Pointer, datum.Value);
  }
  gPostOverride->SetContext(gImageHandle, gST);
  return EFI_ERROR(lastStatus) ? nullptr : gPostOverride;
}
