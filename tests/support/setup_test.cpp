#include "tests/support/setup_test.h"

#include "board/board.h"
#include "engine/hii/protocols.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "gui/text_element.h"
#include "platform/color_sequence.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_announcements.h"
#include "platform/protocols/post_services.h"
#include "post/password/access.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/boot_options.h"

namespace {

constexpr int kMostFocusMoves = 100;

std::string Printable(std::u16string_view text) { return {text.begin(), text.end()}; }

// Without the pool, whose allocations a test may be counting.
std::u16string WithoutColors(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    const size_t hidden = MeasureColorSequence(text);
    if (hidden == 0) plain += text.front();
    text.remove_prefix(std::max<size_t>(hidden, 1));
  }
  return plain;
}

std::vector<std::u16string> TextsOf(const ELEMENT_NODE* node) {
  if (!node || !node->View) return {};
  std::vector<std::u16string> texts = GuiUser::Texts(node->View.get());
  std::ranges::transform(texts, texts.begin(), WithoutColors);
  return texts;
}

CView* FindExactText(CView& view, std::u16string_view text) {
  if (!view.GetVisible()) return nullptr;
  const auto* element = view.GetControllerAs<CTextElement>();
  if (element && WithoutColors(element->GetText()) == text && !GuiUser::Texts(&view).empty()) {
    return &view;
  }
  for (CView& child : view.Children()) {
    if (CView* found = FindExactText(child, text)) return found;
  }
  return nullptr;
}

[[noreturn]] void FailOnPage(const std::string& complaint) {
  std::string shown;
  for (const std::u16string& text : TextsOf(gCurrentPage.get())) shown += "\n  " + Printable(text);
  firmware::Fault(complaint + "; the page shows:" + shown);
}

}  // namespace

SetupTest::SetupTest() : GuiUser(static_cast<firmware::Machine&>(*this)) {
  Pointer.BeforeRead = [this, hold = Pointer.BeforeRead] {
    hold();
    if (Pending_) std::exchange(Pending_, nullptr)();
  };
}

void SetupTest::TearDown() {
  // With nothing to boot, POST would enter setup again and again.
  AnnouncementWatch powerOff{kAfterSetupGuid, [this] { Power.Stop(); }};
  Stop();
}

void SetupTest::BootPressing(const firmware::Key& key) {
  if (!IsProtocolInstalled(POST_SERVICES_INTERFACE::kGuid)) ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  if (Keyboard.Done()) Keyboard.Type(key);
  Start(board::RunBootPhase);
  Settle();
}

void SetupTest::EnterAdvancedMode() {
  EnterSetup();
  if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_F7);
}

void SetupTest::RunInsideSetup(std::function<void()> code) {
  Pending_ = std::move(code);
  Settle();
}

void SetupTest::GrantAccessInsideSetup(AccessLevel level) {
  RunInsideSetup([level] {
    SetSystemAccess(level);
    const auto access = FindSetupVariable(
        [](const SETUP_VARIABLE& variable) { return variable.NameView() == u"SystemAccess"; });
    ASSERT_TRUE(access);
    RefreshCachedVariable(*access);
  });
}

EFI_STATUS SetupTest::SendEveryFormSet(const EFI_GUID* formSet) {
  size_t size = 0;
  gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size, nullptr);
  std::vector<EFI_HII_HANDLE> handles(size / sizeof(EFI_HII_HANDLE));
  gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_FORMS, nullptr, &size,
                                 handles.data());
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  return browser->SendForm(browser, handles.data(), handles.size(), formSet, 0, nullptr, nullptr);
}

std::vector<std::u16string> SetupTest::PageTexts() { return TextsOf(gCurrentPage.get()); }

bool SetupTest::PageShows(std::u16string_view part) {
  return std::ranges::any_of(PageTexts(), [&](const std::u16string& text) {
    return text.find(part) != std::u16string::npos;
  });
}

CView& SetupTest::TextView(std::u16string_view text) {
  CView* const page = gCurrentPage ? gCurrentPage->View.get() : nullptr;
  CView* view = page ? FindExactText(*page, text) : nullptr;
  if (page && !view) view = FindText(text, page);
  if (!view) FailOnPage("no text \"" + Printable(text) + "\"");
  return *view;
}

std::vector<std::u16string> SetupTest::FocusedTexts() {
  const ELEMENT_NODE* node = GetFocusedNode();
  if (node && node->Parent && node->Parent->ControlType == LayoutType::WheelContainer) {
    node = node->Parent;
  }
  return TextsOf(node);
}

void SetupTest::FocusOn(std::u16string_view text, const firmware::Key& key) {
  for (int move = 0; move < kMostFocusMoves; ++move) {
    if (std::ranges::count(FocusedTexts(), text) != 0) return;
    Press(key);
  }
  FailOnPage("the focus never came to \"" + Printable(text) + "\"");
}

void SetupTest::Choose(std::u16string_view text, const firmware::Key& key) {
  FocusOn(text, key);
  Press(kEnterKey);
}
