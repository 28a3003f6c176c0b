#include "update/download_progress.h"

#include "engine/hii/strings.h"
#include "platform/protocol.h"
#include "resources/strings.h"
#include "setupapp/popups/progress_popup.h"
#include "update/connection.h"

namespace {

constexpr uint64_t kPeriodMilliseconds = 100;

}  // namespace

DownloadProgressBox::DownloadProgressBox(void (*cancel)())
    : Title_(FetchHiiString(Str::DownloadTitle)), Message_(FetchHiiString(Str::Downloading)) {
  OfferProgressCancel(cancel);
  Show(ProgressBoxAction::Open);
  OfferProgressCancel(nullptr);
  Timer_ = Event::Timer(
      [](EFI_EVENT, void* box) {
        static_cast<DownloadProgressBox*>(box)->UpdateDownloadProgress();
      },
      this);
  Timer_.StartOnce(kPeriodMilliseconds);
}

DownloadProgressBox::~DownloadProgressBox() {
  Timer_.Close();
  Show(ProgressBoxAction::Close);
}

void DownloadProgressBox::UpdateDownloadProgress() {
  const net::DownloadProgress progress = GetDownloadProgress();
  const uint64_t percent =
      progress.Total != 0 ? progress.Received * 100 / progress.Total : Percent_;
  if (std::exchange(Percent_, percent) != percent) Show(ProgressBoxAction::Update);
  // The period starts only now, so that the download gets its turn however slow the display is.
  Timer_.StartOnce(kPeriodMilliseconds);
}

void DownloadProgressBox::Show(ProgressBoxAction action) {
  const auto* post = LocateProtocol<POST_SERVICES_INTERFACE>();
  if (!post) return;
  POST_KEY key{};
  post->ShowPostProgressMessageBox(action, Title_.c_str(), Message_.c_str(), nullptr, Percent_,
                                   &Box_, &key);
}
