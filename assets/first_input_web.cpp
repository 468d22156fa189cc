// The browser's own record of the page's first key, click or tap (its sticky
// user activation, what lets a page start sound); a browser without that
// record counts as past it from the start.
#include "assets/first_input.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(int, pageHadInput, (), {
    return !navigator.userActivation || navigator.userActivation.hasBeenActive ? 1 : 0;
});
// clang-format on

} // namespace

bool pastFirstInput() {
    return pageHadInput() != 0;
}
