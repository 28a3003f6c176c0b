// A page with every control on it, most of them in each of their looks.
#pragma once

#include "gui/controls/page_container.h"
#include "tests/support/test_pictures.h"

void AddGalleryPictures(TestPictures& pictures);

// All controls report to `handler`. Without memory the page is incomplete, or null.
CPageContainer* BuildGallery(CView* parent, OwnerHandler<CControl> handler);
