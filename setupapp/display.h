// Puts pages on the screen, and keeps their widgets in step with their nodes. Every function here
// ignores a null node.
#pragma once

#include "setupapp/model/node.h"

// The page that was shown last, which has the keyboard.
inline constinit NodeRef gCurrentPage;

// Where popups and tool pages go back to, and the node that then gets the focus. Read them here;
// they are set through SetReturnPage, SetReturnFocus and ReturnTo below.
inline constinit NodeRef gReturnPage;
inline constinit NodeRef gReturnPageContext;

// Raises a page, with its widgets made and refreshed. The focus goes to `focus` or the first widget
// inside it; failing that it stays, or goes to the page's first. From then on the page's root gets
// a tick each second. A page with an opaque background hides all others.
void ShowElementPage(ELEMENT_NODE* page, ELEMENT_NODE* focus = nullptr);

void SetReturnPage(ELEMENT_NODE* page, ELEMENT_NODE* context = nullptr);
// The return page stays; the focus goes to `focus` when it is shown again.
void SetReturnFocus(ELEMENT_NODE* focus);
void ShowReturnPage();

// For as long as it lives, what is closed returns to `page`, with the focus on `focus`. Then the
// return page is the one before. Make it where a popup is opened over a page of its own choosing.
class ReturnTo {
 public:
  ReturnTo(ELEMENT_NODE* page, ELEMENT_NODE* focus);
  ReturnTo(const ReturnTo&) = delete;
  ReturnTo& operator=(const ReturnTo&) = delete;
  ~ReturnTo();

 private:
  NodeRef SavedPage_;
  NodeRef SavedFocus_;
};

// Gives the focus to the node's widget or the first inside it. False when none can take it.
bool FocusNode(const ELEMENT_NODE* node);
// The same or, failing that, to the nearest widget around it.
void FocusNearNode(ELEMENT_NODE* node);
// The node of the widget that has the focus.
ELEMENT_NODE* GetFocusedNode();

// Has an edit box take what was typed into it, and a drop-down close. False when that brought up
// another page, such as an error message.
bool CommitPendingEdit();

// Makes and binds the widgets that a subtree lacks. They are filled by ApplyNodeRefresh.
void CreateNodeWidgets(ELEMENT_NODE* node);
void DetachNodeWidgets(ELEMENT_NODE* node);

// Carries out and clears the refresh levels of a subtree. Nodes that were added to a page with
// widgets get their own.
void ApplyNodeRefresh(ELEMENT_NODE* node);

// Asks a subtree for its values, states and options again, and marks what has to be redrawn.
void UpdateNodeTexts(ELEMENT_NODE* node);

// Both at once: what a page does after its data has changed. Unchanged texts are not drawn again.
void RefreshNode(ELEMENT_NODE* node);

// The same for all pages, after the language or many settings have changed.
void RefreshMainPages();
