// The desktop needs no input to open its audio.
#include "assets/first_input.h"

bool pastFirstInput() {
    return true;
}
