// In the background, four frames a second: the pause menu's pulse slows to a
// few steps a second, where nobody sees it, and the window is drawn again soon
// after another window stops covering it.
#include "app/frame_pace.h"

namespace {

constexpr int kRestSlices = 5;
// raylib streams a music in two halves of about a quarter of a second each and
// refills a half once it has played; a refill every 50 ms stays well ahead.
constexpr double kSliceSeconds = 0.05;

} // namespace

FramePace framePace(bool inFront) {
    if (inFront) {
        return FramePace{};
    }
    return FramePace{kRestSlices, kSliceSeconds};
}
