// The front page: the tools that are left when the user has quit the settings, in an order that the
// user can change by dragging.
#pragma once

void BuildFrontPage();

// Shows the page and makes it the return page.
void ShowFrontPage();

// Writes FPLayoutOrder. Part of every save that ends setup.
void SaveFrontPageLayoutOrder();
