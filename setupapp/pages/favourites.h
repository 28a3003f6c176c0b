// The user's favourite questions, which the favourites tab shows as one form.
#pragma once

#include "engine/tables/records.h"
#include "setupapp/model/node.h"

// Reads the list or, unless the user has deleted all favourites, seeds it with the defaults. Once a
// run, and only over the board's own forms.
void LoadFavourites();
bool AreFavouritesLoaded();
// Writes the list, if this run has loaded one. Until then a change lasts only for the run.
EFI_STATUS SaveFavourites();
void ReleaseFavourites();

// In the user's order. A favourite whose question has gone stays in the list, but is not among
// them.
Vector<SETUP_CONTROL*> FindFavouriteQuestions();

// False when it is one already, and without memory.
bool AddFavourite(const SETUP_CONTROL& question);
void RemoveFavourite(const SETUP_CONTROL& question);
void DeleteAllFavourites();
void RecoverDefaultFavourites();

// Appends a row for each favourite to the list of the favourites tab, whenever that is entered.
void FillFavouritesPage(ELEMENT_NODE& list);
