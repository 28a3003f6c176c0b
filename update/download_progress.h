// The progress box that follows a download.
#pragma once

#include "platform/event.h"
#include "platform/protocols/post_services.h"
#include "platform/text.h"

// Open for as long as it lives. A timer moves it on, while the download keeps the processor. Its
// Cancel button and Esc call `cancel`, which only says that the download is to end.
class [[nodiscard]] DownloadProgressBox {
 public:
  explicit DownloadProgressBox(void (*cancel)());
  DownloadProgressBox(const DownloadProgressBox&) = delete;
  DownloadProgressBox& operator=(const DownloadProgressBox&) = delete;
  ~DownloadProgressBox();

 private:
  void UpdateDownloadProgress();
  void Show(ProgressBoxAction action);

  WideString Title_;
  WideString Message_;
  uint64_t Percent_ = 0;
  void* Box_ = nullptr;
  Event Timer_;
};
