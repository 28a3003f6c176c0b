// The front page: the tools that are left when the user has quit the settings, in an order that the
// user can change by dragging, and that is kept in FPLayoutOrder as a tile is dropped.
#pragma once

void BuildFrontPage();

// Shows the page and makes it the return page.
void ShowFrontPage();
