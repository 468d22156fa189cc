// The desktop needs no input to open its audio or to load ahead.
#include "assets/first_input.h"

bool pastFirstInput() {
    return true;
}
