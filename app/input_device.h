// Which of the player's devices was used last: the keyboard, the followed pad or a
// finger, so the pages name the controls in the player's hands. The keyboard
// until another is used; the mouse leaves it as it is, as it comes with a keyboard.
#pragma once

#include "app/pad_family.h"

#include <cstdint>

enum class InputDevice : std::int8_t { Keyboard, Pad, Touch };

struct DeviceInUse {
    InputDevice device = InputDevice::Keyboard;
    PadFamily family = PadFamily::XboxStyle; // of the pad, when it was last used
};

extern DeviceInUse deviceInUse;

// Once per frame, from readControls once the pad and the pointer are read: a key
// pressed, a pad's button or direction pressed, or a finger put down makes its
// device the one in use.
void noteDeviceUsed();
