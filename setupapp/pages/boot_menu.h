// The graphical boot menus.
#pragma once

// The popup inside setup. It returns at once, and choosing a device boots it.
void OpenBootMenu();

// The menu that was asked for at POST. Returns when the user wants setup, or nothing has booted;
// false, with nothing shown, when the password that it asks gives a level that may not choose.
bool RunBootMenuFirst();
