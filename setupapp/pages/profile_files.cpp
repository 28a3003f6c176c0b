#include "setupapp/pages/profile_files.h"

#include "engine/hii/strings.h"
#include "platform/format.h"
#include "resources/strings.h"
#include "setupapp/pages/setting_texts.h"
#include "setupapp/popups/edit_popup.h"
#include "setupapp/popups/message_popup.h"

namespace {

constexpr size_t kLongestName = 20;

void Report(Str text) { ShowMessageByIds(Str::ProfileTitle, text); }

// Empty when the user gives no name, or one that would lead out of the folder.
WideString AskForName(Str prompt) {
  WideString name =
      ShowEditBoxPopup(FetchHiiString(Str::ProfileTitle), FetchHiiString(prompt), {}, kLongestName);
  if (name.view().find_first_of(u"\\/:") == std::u16string_view::npos) return name;
  Report(Str::ProfileSaveFailed);
  return {};
}

// A file of that name is touched only when there is something to put in its place.
void SaveFile(const VOLUME_LIST& volumes, std::u16string_view path, ByteSpan contents) {
  switch (contents.empty() ? WriteResult::CannotWrite : WriteFileBuffer(volumes, path, contents)) {
    case WriteResult::Written:
      ShowMessageWithTitleId(Str::ProfileSavedTitle,
                             Formatted(FetchHiiString(Str::ProfileSavedAs), path));
      return;
    case WriteResult::CannotCreate:
      ShowMessageByIds(Str::ProfileShortTitle, Str::DriveNotWritable);
      return;
    case WriteResult::CannotWrite:
      return Report(Str::ProfileSaveFailed);
  }
}

// The bytes stay the codec's.
ByteSpan ExportProfile(OC_PROFILE_CODEC codec) {
  size_t size = 0;
  void* buffer = nullptr;
  codec(OcProfileRequest::Export, &size, &buffer);
  return {static_cast<const uint8_t*>(buffer), buffer ? size : 0};
}

Str ApplyProfile(ByteBuffer& profile, OC_PROFILE_CODEC codec) {
  size_t size = profile.size();
  void* buffer = profile.data();
  switch (codec(OcProfileRequest::Apply, &size, &buffer)) {
    case OcProfileResult::Success:
      return Str::ProfileLoaded;
    case OcProfileResult::Damaged:
      return Str::ProfileDamaged;
    case OcProfileResult::OtherPlatform:
      return Str::ProfileOtherPlatform;
    case OcProfileResult::OtherProcessor:
      return Str::ProfileOtherProcessor;
    default:
      return Str::ProfileLoadFailed;
  }
}

}  // namespace

void SaveProfile(const VOLUME_LIST& volumes, std::u16string_view folder, OC_PROFILE_CODEC codec) {
  const WideString name = AskForName(Str::ProfileSavePrompt);
  if (!name.empty()) SaveFile(volumes, Formatted(u"%s%s.CMO", folder, name), ExportProfile(codec));
}

void SaveSettingsText(const VOLUME_LIST& volumes, std::u16string_view folder) {
  const WideString name = AskForName(Str::ProfileTextPrompt);
  if (name.empty()) return;
  const WideString text = BuildSettingsText();
  SaveFile(volumes, Formatted(u"%s%s_setting.txt", folder, name), AsBytes(text));
}

void LoadProfile(const VOLUME_LIST& volumes, std::u16string_view path, OC_PROFILE_CODEC codec) {
  if (!ShowMessageByIds(Str::ProfileTitle, Str::ProfileLoadPrompt, MessageBoxType::YesNo)) return;
  ByteBuffer profile = ReadWholeFile(volumes, path);
  Report(profile.empty() ? Str::ProfileReadFailed : ApplyProfile(profile, codec));
}
