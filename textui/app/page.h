// One setup page on the whole text screen: title, tabs, controls, help, legend and version line.
#pragma once

#include "textui/app/bindings.h"
#include "textui/app/frame.h"
#include "textui/controls/page_list.h"
#include "textui/dialogs/multiline_text.h"

// Whether a driver publishes the page at present. The root page is always there.
bool CanShowTextPage(uint16_t pageId);

class TM_PAGE final : public TM_OBJECT, private TM_OWNER {
 public:
  TM_PAGE(TM_APPLICATION& application, uint16_t pageId, std::span<const TM_TAB_ENTRY> tabs);

  // Makes the controls, for the layout of the moment.
  EFI_STATUS Init();

  // While a control is being edited, paints nothing else.
  EFI_STATUS Paint() override;
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

  uint16_t Id() const { return Id_; }
  TM_FRAME& MainFrame() { return Main_; }

 private:
  void OnControlEvent(TM_OBJECT& object, const TM_CONTROL_EVENT& event) override;

  EFI_STATUS AddFormControls();
  EFI_STATUS AddRootLabels();
  void ChooseTexts();
  void FollowLink(const SETUP_CONTROL& link, uint16_t pageId);
  bool IsHeldBack(const TM_INPUT_EVENT& event) const;

  TM_APPLICATION& Application_;
  uint16_t Id_;
  TM_FRAME Main_;
  TM_LIST Tabs_;
  TM_MULTILINE_TEXT Title_;
  TM_MULTILINE_TEXT Help_;
  TM_MULTILINE_TEXT Legend_;
  TM_MULTILINE_TEXT BottomLine_;
};
