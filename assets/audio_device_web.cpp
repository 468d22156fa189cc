// The browser's own record of the page's first key, click or tap (its sticky
// user activation, what lets a page start sound); a browser without that
// record opens the audio at once, as before.
#include "assets/audio_device.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(int, pageHadInput, (), {
    return !navigator.userActivation || navigator.userActivation.hasBeenActive ? 1 : 0;
});
// clang-format on

} // namespace

bool audioAllowed() {
    return pageHadInput() != 0;
}
