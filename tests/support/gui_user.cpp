/*
 * Plays a user against GUI code that runs on a second thread. Two semaphores pass a single turn
 * back and forth, so the threads never work at the same time and share their state without locks.
 * Pass gives the code its turn, and the code returns it at its next pointer read or when it ends.
 * An action changes the input, passes a turn, and usually settles until no drawing is pending.
 */
#include "tests/support/gui_user.h"

#include "gui/animator.h"
#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/text_element.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kFrameTime = 20ms;
constexpr int kLongestSettle = 50;  // frames

// The part of a view that its ancestors and the screen leave to be seen.
gfx::IntRect VisiblePart(const CView& view) {
  gfx::IntRect part = view.GetBounds().Intersection(GetApplication().GetScreenRect());
  // One hidden, removed or off-screen ancestor hides the view altogether. A row from 100 to 130 in
  // a clipping list that ends at 120 keeps 20 pixels.
  for (const CView* link = &view; link; link = link->GetParent()) {
    if (!link->GetVisible() || link->IsRemoved() || !link->IsOnScreen()) return {};
    if (link->GetClipChildren()) part = part.Intersection(link->GetBounds());
  }
  return part;
}

void CollectTexts(const CView& view, std::vector<const CTextElement*>& texts) {
  if (!view.GetVisible()) return;
  const auto* text = view.GetControllerAs<CTextElement>();
  if (text && !text->GetText().empty() && !VisiblePart(view).IsEmpty()) texts.push_back(text);
  // Children are visited even if this view shows nothing, since they may lie outside it.
  for (const CView& child : view.Children()) CollectTexts(child, texts);
}

std::vector<const CTextElement*> TextElements(const CView* root) {
  std::vector<const CTextElement*> texts;
  if (!root) root = GetApplication().GetRootView();
  if (root) CollectTexts(*root, texts);
  return texts;
}

void InvalidateTree(CView& view) {
  view.Invalidate();
  for (CView& child : view.Children()) InvalidateTree(child);
}

// Draws a frame on the caller's thread, without giving the loop a turn.
void Draw() {
  GetUiState().PublishUiEvent(UiEvent::Render);
  GetUiState().PublishUiEvent(UiEvent::Composite);
}

}  // namespace

GuiUser::GuiUser(firmware::Machine& machine) : Pointer(machine.Handles), Machine_(machine) {
  Pointer.BeforeRead = [this] { Hold(); };
}

void GuiUser::Start(std::function<void()> code) {
  // Assigning to a thread that is still joinable would terminate the process.
  Stop();
  Ending_.reset();
  Thread_ = std::thread{[this, code = std::move(code)] {
    // Waits for the first Pass, by which time Thread_ is assigned and Hold can compare its id.
    CodeMayRun_.acquire();
    Ending_ = Machine_.Run(code);
    TestMayRun_.release();
  }};
  Pass();
}

void GuiUser::Hold() {
  // The test may read the pointer too. If it waited here, nobody would be left to wake it.
  if (std::this_thread::get_id() != Thread_.get_id()) return;
  TestMayRun_.release();
  CodeMayRun_.acquire();
}

void GuiUser::Stop() {
  if (!Thread_.joinable()) return;
  while (!Ending_) {
    // Set again for each turn, in case a loop clears its flag while an outer one still runs.
    GetUiState().QuitRequested = GetUiState().ModalQuitRequested = true;
    Pass();
  }
  Thread_.join();
}

void GuiUser::Pass(int count) {
  // Once the code has ended, nobody would release TestMayRun_, so no turn is passed.
  for (; count > 0 && Thread_.joinable() && !Ending_; --count) {
    CodeMayRun_.release();
    TestMayRun_.acquire();
  }
}

void GuiUser::Settle() {
  // Lets the code read the input and raise its requests before they are examined.
  Pass(2);
  const CUiState& state = GetUiState();
  // The limit keeps an endless animation from hanging the test: 50 frames of 20 ms move the clock
  // by one second at most.
  for (int frame = 0; frame < kLongestSettle && !Ending_; ++frame) {
    if (!state.AnimationRequested && !state.RenderRequested && !state.CompositeRequested) return;
    if (state.AnimationRequested) Machine_.Clock.Advance(kFrameTime);
    Pass();
  }
}

void GuiUser::Wait(std::chrono::milliseconds time) {
  const auto end = Machine_.Clock.Now() + time;
  while (Machine_.Clock.Now() < end) {
    // The last step is cut short, so 50 ms pass as 20, 20 and 10.
    Machine_.Clock.Advance(std::min<firmware::Duration>(kFrameTime, end - Machine_.Clock.Now()));
    Machine_.Clock.NoteProgress();
    Pass();
  }
}

void GuiUser::Press(const firmware::Key& key, int times) {
  for (; times > 0; --times) {
    Machine_.Keyboard.Press(key);
    Settle();
  }
}

void GuiUser::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

// Gives the code one turn per state. Two changes without a turn between them would be seen as one.
void GuiUser::Report(int32_t x, int32_t y, PointerButtonState buttons) {
  Pointer.X = x;
  Pointer.Y = y;
  Pointer.Buttons = buttons;
  Machine_.Clock.NoteProgress();
  Pass();
}

void GuiUser::MoveTo(int32_t x, int32_t y) {
  Report(x, y, Pointer.Buttons);
  Settle();
}

void GuiUser::MoveTo(const CView& view) {
  const gfx::IntRect bounds = view.GetBounds();
  MoveTo(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2);
}

void GuiUser::Click(int32_t x, int32_t y, PointerButtonState button) {
  // The pointer arrives with no button down, so the press is a change at this very spot.
  for (const auto state : {PointerButtonState::None, button, PointerButtonState::None}) {
    Report(x, y, state);
  }
  Settle();
}

void GuiUser::Click(const CView& view, PointerButtonState button) {
  MoveTo(view);
  Click(Pointer.X, Pointer.Y, button);
}

void GuiUser::Drag(int32_t dx, int32_t dy) {
  constexpr int kSteps = 4;  // too few to count as a fling
  const int32_t x = Pointer.X;
  const int32_t y = Pointer.Y;
  for (int step = 0; step <= kSteps; ++step) {
    // Multiplying first makes the last step land exactly on the target: a dx of 10 gives 0, 2, 5,
    // 7 and 10.
    Report(x + dx * step / kSteps, y + dy * step / kSteps, PointerButtonState::Left);
  }
  Report(x + dx, y + dy, PointerButtonState::None);
  Settle();
}

void GuiUser::Wheel(int notches) {
  const auto turn = notches > 0 ? PointerButtonState::WheelDown : PointerButtonState::WheelUp;
  for (int left = std::abs(notches); left > 0; --left) {
    Report(Pointer.X, Pointer.Y, turn);
    // Returns to no button, so that the next notch is a new change.
    Report(Pointer.X, Pointer.Y, PointerButtonState::None);
  }
  Settle();
}

std::vector<std::u16string> GuiUser::Texts(const CView* root) {
  std::vector<std::u16string> texts;
  for (const CTextElement* element : TextElements(root)) texts.emplace_back(element->GetText());
  return texts;
}

std::vector<std::u16string> GuiUser::CutTexts(const CView* root) {
  std::vector<std::u16string> cut;
  for (const CTextElement* element : TextElements(root)) {
    if (!element->ShowsWholeText() || !InSight(*element->GetView())) {
      cut.emplace_back(element->GetText());
    }
  }
  return cut;
}

CView* GuiUser::FindText(std::u16string_view part, const CView* root) {
  CView* found = nullptr;
  for (const CTextElement* element : TextElements(root)) {
    // The search goes on after a match, so among several the last in tree order wins.
    if (element->GetText().find(part) != std::u16string_view::npos) found = element->GetView();
  }
  return found;
}

CView* GuiUser::FocusedView() { return GetFocusManager().GetFocusedView(); }

bool GuiUser::InSight(const CView& view) {
  // Without the first test, an empty view would equal its empty visible part and count as seen.
  return !view.GetBounds().IsEmpty() && VisiblePart(view) == view.GetBounds();
}

bool GuiUser::EqualsFullRedraw() {
  // Finishes pending drawing first, so that the saved pixels are what partial updates produced.
  // The full redraw then differs if some change was not marked for drawing.
  Draw();
  const std::vector<uint32_t> before = Machine_.Display.Pixels();
  CApplication& application = GetApplication();
  application.GetRootView()->ReleaseLayers();
  InvalidateTree(*application.GetRootView());
  application.AddDirtyRect(application.GetScreenRect());
  Draw();
  return Machine_.Display.Pixels() == before;
}
