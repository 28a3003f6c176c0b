// The questions that are favourites until the user chooses others.
#pragma once

#include "engine/tables/records.h"

// Those of them that the forms have, in the order of the forms.
Vector<const SETUP_CONTROL*> FindDefaultFavourites();
