// The questions that are favourites until the user chooses others.
#pragma once

#include "engine/tables/records.h"

// Whether a control stands for a whole list of devices, and so cannot be a favourite.
bool IsTemplateControl(const SETUP_CONTROL& control);

// Those of them that the forms have, in the order of the forms.
Vector<const SETUP_CONTROL*> FindDefaultFavourites();
