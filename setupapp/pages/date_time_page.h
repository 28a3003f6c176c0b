// The page that sets the clock.
#pragma once

void OpenDateTimePage();
