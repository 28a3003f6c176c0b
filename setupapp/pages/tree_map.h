// The setup tree map: all questions of the board's forms, beside the favourites chosen from them.
#pragma once

// Does nothing in a run without favourites.
void OpenTreeMapPage();
