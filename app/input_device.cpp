// The device in use, from this frame's presses. One frame with presses on two
// devices leaves the one checked last; no player does that on purpose.
#include "app/input_device.h"

#include "app/controls.h"
#include "app/pointer.h"

#include <raylib.h>

DeviceInUse deviceInUse;

void noteDeviceUsed() {
    // raylib's queue of keys pressed is emptied each frame and read nowhere else.
    if (GetKeyPressed() != KEY_NULL) {
        deviceInUse.device = InputDevice::Keyboard;
    }
    if (padState.pad != kNoPad &&
        (padState.pressedButtons != 0 || padState.pressedDirections != 0)) {
        deviceInUse.device = InputDevice::Pad;
        deviceInUse.family = padFamily(padState.pad);
    }
    if (pointerState.pressed && pointerState.touch) {
        deviceInUse.device = InputDevice::Touch;
    }
}
