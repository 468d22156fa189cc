// Which family of pads the followed one belongs to, by the way its face buttons
// are printed, so the pages can name the buttons as the player sees them. Asked of
// the platform where it knows (pad_family_linux.cpp); elsewhere the pad is read
// through a mapping laid out as the Xbox pad is (pad_family_windows.cpp,
// pad_family_web.cpp).
#pragma once

#include <cstdint>

enum class PadFamily : std::int8_t {
    XboxStyle,        // A at the bottom, B on the right, Start, LB and RB
    PlayStationStyle, // a cross at the bottom, a circle on the right, Options, L1 and R1
    NintendoStyle,    // read by the labels: A confirms, B goes back; +, L and R
};

// The family of the pad in this raylib slot; the Xbox style when it cannot be told.
PadFamily padFamily(int slot);
