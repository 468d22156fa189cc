// How the frame loop spends the time between frames: nothing beyond raylib's
// own cap while the player looks at the game, a rest while the game is in the
// background (frame_loop_desktop.cpp, frame_loop_web.cpp).
#pragma once

struct FramePace {
    // After a frame, before the next: the loop rests this many slices, drawing nothing.
    int restSlices = 0;
    // After each slice the window's events are served and the music is refilled,
    // so a music that plays never runs dry and the player's return ends the rest
    // at once.
    double sliceSeconds = 0.0;
};

FramePace framePace(bool inFront);
