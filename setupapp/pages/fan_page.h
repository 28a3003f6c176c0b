// The page on which the fans are tuned.
#pragma once

void OpenFanPage();
// F6: the same, on the pages where that key works.
void OpenFanPageHotKey();
