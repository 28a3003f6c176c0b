// For fuzz targets: does to the published forms all that a run of setup would.
#pragma once

// Builds the tables, loads the caches, works every control, and releases it all again.
void ExerciseForms();
