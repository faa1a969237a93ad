#pragma once
// Height in twips of the screen strip below the desktop work area (a panel at
// the bottom edge); 0 when panels sit elsewhere or there is no screen.

#include <cstdint>

int16_t GetTaskbarHeight();
