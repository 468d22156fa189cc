// The browser: the Gamepad API's standard mapping is laid out as the Xbox pad,
// and the page is not told which pad it is beyond a free-form name.
#include "app/pad_family.h"

PadFamily padFamily(int) {
    return PadFamily::XboxStyle;
}
