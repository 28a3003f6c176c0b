#include "post/services/post_menu.h"

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "textui/dialogs/popup_list.h"
#include "textui/input_source.h"

namespace {

// The list wants the items that it shows in front. This class keeps the caller's numbering.
class PostMenu {
 public:
  PostMenu(const POST_MENU& captions, std::span<POST_MENU_ITEM> items)
      : Captions_(captions), Items_(items) {}

  // Takes the caller's items as they are now, and highlights `wanted` or else the first possible.
  EFI_STATUS Rebuild(size_t wanted) {
    Vector<POST_MENU_ITEM> ordered;
    Origins_.Clear();
    for (const bool shown : {true, false}) {
      for (size_t i = 0; i < Items_.size(); ++i) {
        if (Items_[i].IsShown() != shown) continue;
        if (!ordered.Append(Items_[i]) || !Origins_.Append(static_cast<uint16_t>(i))) {
          return EFI_OUT_OF_RESOURCES;
        }
      }
    }
    if (ordered.empty() || !ordered.front().IsShown()) return EFI_UNSUPPORTED;
    POST_MENU menu = Captions_;
    menu.Items = ordered;
    const EFI_STATUS status = List_.InitFromMenu(menu);
    if (!EFI_ERROR(status)) Highlight(wanted);
    return status;
  }

  EFI_STATUS Run(uint16_t& selection) {
    const ScopedInputSource input;
    for (;;) {
      List_.Paint();
      FlushScreenBuffer();
      TM_INPUT_EVENT* event = input->Next();
      if (!event) continue;
      if (const auto result = Handle(*event, selection)) return *result;
    }
  }

 private:
  // An item that is grayed out passes the highlight on to the next.
  void Highlight(size_t wanted) {
    const size_t shown = List_.ShownCount();
    size_t start = Origins_.IndexOf(wanted).value_or(0);
    if (start >= shown || (!Opened_ && !List_.IsSelectable(start))) start = 0;
    Opened_ = true;
    for (size_t step = 0; step < shown; ++step) {
      List_.Selected = (start + step) % shown;
      if (List_.IsSelectable(List_.Selected)) return;
    }
    List_.Selected = start;
  }

  // The hot keys of hidden items take the place of Esc.
  bool LeavesMenu(const TM_INPUT_EVENT& event) const {
    const auto isHidden = [](const auto& item) { return item.State == MenuItemState::Hidden; };
    if (std::ranges::any_of(Items_, isHidden)) {
      return event.Kind == InputKind::Key && std::ranges::any_of(Items_, [&](const auto& item) {
               return isHidden(item) && item.HotKey.Matches(event.Key);
             });
    }
    const KeyAction action = event.Action();
    if (event.Kind != InputKind::Pointer) return action == KeyAction::Escape;
    return gPostState == PostState::InSetup &&
           !List_.Area().Contains(event.Pointer.Column, event.Pointer.Row) &&
           (action == KeyAction::Escape || action == KeyAction::PointerPress);
  }

  // The menu's result, once it has one.
  std::optional<EFI_STATUS> Handle(TM_INPUT_EVENT& event, uint16_t& selection) {
    selection = Origins_[List_.Selected];
    if (LeavesMenu(event)) return EFI_ABORTED;
    DialogOutcome outcome;
    List_.BindCallback(&outcome);
    List_.OnInput(event);
    List_.BindCallback(nullptr);
    if (!outcome.Ended || outcome.Cancelled) return std::nullopt;

    selection = Origins_[outcome.Index];
    const POST_MENU_ITEM& item = Items_[selection];
    if (!item.Callback) return EFI_SUCCESS;
    uint16_t index = selection;
    item.Callback(item.Context, &List_, &index);
    return RefreshAfterCallback(selection);
  }

  // The callback may have changed any item, and the title's string.
  std::optional<EFI_STATUS> RefreshAfterCallback(uint16_t& selection) {
    const uint16_t highlighted = Origins_[List_.Selected];
    if (!Items_[highlighted].IsShown() && !Items_[highlighted].Callback) {
      selection = highlighted;
      return EFI_SUCCESS;
    }
    const EFI_STATUS status = Rebuild(highlighted);
    return EFI_ERROR(status) ? std::optional{status} : std::nullopt;
  }

  POST_MENU Captions_;
  std::span<POST_MENU_ITEM> Items_;
  Vector<uint16_t> Origins_;  // For each item of the list, its index in Items_.
  TM_POPUP_LIST List_ = FitLayoutAndMake<TM_POPUP_LIST>();
  bool Opened_ = false;
};

}  // namespace

EFI_STATUS RunPostMenu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                       POST_MENU_ITEM* items, uint16_t itemCount, uint16_t* selection) {
  if (!items || !selection) return EFI_INVALID_PARAMETER;
  const std::span callerItems{items, itemCount};
  for (POST_MENU_ITEM& item : callerItems) {
    if (item.IsShown() && item.StringId == kMenuUnlistedId) item.State = MenuItemState::HotKeyOnly;
  }
  PostMenu menu{{strings ? strings : gModuleHiiHandle, title, legend, {}}, callerItems};
  const EFI_STATUS status = menu.Rebuild(*selection);
  return EFI_ERROR(status) ? status : menu.Run(*selection);
}
