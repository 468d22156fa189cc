// The desktop opens its audio device at start-up.
#include "assets/audio_device.h"

bool audioAllowed() {
    return true;
}
