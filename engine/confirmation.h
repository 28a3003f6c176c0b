// A yes-or-no question that the user is asked before something is saved, loaded or thrown away.
#pragma once

#include <cstdint>

enum class Str : uint16_t;

struct Confirmation {
  Str Title;
  Str Text;
};
