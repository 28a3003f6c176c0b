// The two pages behind the front page: the boot order, and the boot devices to start one of.
#pragma once

void ShowBootPriorityPage();

// Building it passes the setup password check, so it is built when a run starts.
void BuildBbsMenuPage();
void ShowBbsMenuPage();
