// What the board's settings say about setup itself. A byte that they lack counts as 0.
#pragma once

bool OpensOnStartPage();
bool AreAnimationsOn();
