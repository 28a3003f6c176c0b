// The user's favourite questions, and the tree map on which they are chosen.
#pragma once

#include "setupapp/model/node.h"

// Reads the list or, unless the user has deleted all favourites, seeds it with the defaults. Once a
// run, and only over the board's own forms.
void LoadFavourites();
// Writes the list, if this run has loaded one.
void SaveFavourites();

// Appends a row for each favourite to the list of the favourites tab, whenever that is entered.
void FillFavouritesPage(ELEMENT_NODE& list);

// Does nothing in a run without favourites.
void OpenTreeMapPage();
