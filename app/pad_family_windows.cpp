// Windows: raylib reads pads through XInput, which lays out every pad as the
// Xbox pad, whatever is printed on it.
#include "app/pad_family.h"

PadFamily padFamily(int) {
    return PadFamily::XboxStyle;
}
