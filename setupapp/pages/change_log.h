// The list of changed settings that is shown before they are saved, and its record in the
// BiosEventLog variable.
#pragma once

// Copies every cached variable, for the list to compare with, and starts an empty log. Once a run,
// when the cache has been loaded.
void TakeVariableSnapshot();
void ReleaseChangeLog();

// "Save & reset", with the list. Ok saves and ends the run.
void ShowSaveChangesPage();

// Shows what the last save recorded.
void OnLastModifiedButton();
