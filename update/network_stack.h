// The board's settings that the internet update depends on.
#pragma once

// False when the network stack is off and stays off. When the user agrees to switch it on, the
// machine resets and opens the update utility again.
[[nodiscard]] bool EnsureNetworkStackEnabled();
