// The panels that ask how to connect: the type, and then an account or the fixed addresses.
#pragma once

void ShowConnectionTypePanel();
