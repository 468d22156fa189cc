// The facts the game's rules fix, written here once for every test: the pieces'
// cells in every rotation and their colours, the well, the points, the speed of
// each level and the layout of the 900 x 700 window. The unit tests check the
// game's tables and behaviour against them, and the end-to-end player reads
// them as JSON (game_facts.cpp). Nothing here comes from the game's code, so a
// wrong table in the game fails the tests instead of passing them.
#pragma once

#include <cstdint>

namespace rules {

constexpr int kPieceCount = 7;
constexpr int kRotationCount = 4;
constexpr int kCellCount = 4;
// The pieces in the order of their type numbers, 0 to 6.
constexpr const char* kPieceNames = "IOSZTLJ";

struct Cell {
    int x;
    int y;
};

// [piece][rotation][cell]: column and row inside the piece's 4 x 4 box, x to the
// right and y downwards; each rotation a quarter turn clockwise from the one
// before.
constexpr Cell kShapes[kPieceCount][kRotationCount][kCellCount] = {
    // I
    {{{0, 1}, {1, 1}, {2, 1}, {3, 1}},
     {{2, 0}, {2, 1}, {2, 2}, {2, 3}},
     {{0, 2}, {1, 2}, {2, 2}, {3, 2}},
     {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
    // O
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
     {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    // S
    {{{1, 0}, {2, 0}, {0, 1}, {1, 1}},
     {{0, 0}, {0, 1}, {1, 1}, {1, 2}},
     {{1, 0}, {2, 0}, {0, 1}, {1, 1}},
     {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
    // Z
    {{{0, 0}, {1, 0}, {1, 1}, {2, 1}},
     {{1, 0}, {0, 1}, {1, 1}, {0, 2}},
     {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
     {{1, 0}, {0, 1}, {1, 1}, {0, 2}}},
    // T: pointing up, right, down, left
    {{{1, 0}, {0, 1}, {1, 1}, {2, 1}},
     {{1, 0}, {2, 1}, {1, 2}, {1, 1}},
     {{0, 1}, {1, 1}, {2, 1}, {1, 2}},
     {{1, 0}, {1, 1}, {1, 2}, {0, 1}}},
    // L
    {{{0, 1}, {1, 1}, {2, 1}, {2, 0}},
     {{0, 0}, {0, 1}, {0, 2}, {1, 2}},
     {{0, 0}, {1, 0}, {2, 0}, {0, 1}},
     {{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
    // J
    {{{0, 0}, {0, 1}, {1, 1}, {2, 1}},
     {{0, 0}, {0, 1}, {0, 2}, {1, 0}},
     {{0, 0}, {1, 0}, {2, 0}, {2, 1}},
     {{1, 0}, {1, 1}, {1, 2}, {0, 2}}},
};

struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

constexpr Rgba kColours[kPieceCount] = {
    {0, 121, 241, 255},   // I, blue
    {253, 249, 0, 255},   // O, yellow
    {0, 228, 48, 255},    // S, green
    {230, 41, 55, 255},   // Z, red
    {200, 122, 255, 255}, // T, purple
    {255, 161, 0, 255},   // L, orange
    {102, 191, 255, 255}, // J, sky blue
};

// The well, and the column of a new piece's box.
constexpr int kWellColumns = 10;
constexpr int kWellRows = 20;
constexpr int kSpawnColumn = 3;

// Points: per row a hard drop falls, and for 1 to 4 rows cleared by one lock at
// any level. A soft drop scores nothing.
constexpr std::uint32_t kHardDropPointsPerRow = 2;
constexpr std::uint32_t kClearPoints[] = {0, 100, 400, 900, 1600};

// Every ten lines a level; seconds per row of gravity on levels 1 to 11, the
// last kept on every later level.
constexpr int kLinesPerLevel = 10;
constexpr float kFallIntervals[] = {0.80f, 0.73f, 0.66f, 0.59f, 0.52f, 0.45f,
                                    0.38f, 0.31f, 0.24f, 0.17f, 0.15f};
constexpr int kFallIntervalCount = sizeof(kFallIntervals) / sizeof(kFallIntervals[0]);
// The scenery of levels 1 to 6, the cycle starting again on level 7.
constexpr const char* kLevelBackgrounds[] = {"bg_beach", "bg_city",   "bg_mount",
                                             "bg_road",  "bg_sunset", "bg_waterfall"};
constexpr int kBackgroundCount = sizeof(kLevelBackgrounds) / sizeof(kLevelBackgrounds[0]);

// The layout of the 900 x 700 window, in its pixels: the edge of a well cell,
// the top-left of the well's cell area, of the NEXT and HOLD previews' 4 x 4
// grids (one above the other) and the edge of a preview cell.
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 700;
constexpr int kCell = 29;
constexpr float kWellX = 40.0f;
constexpr float kWellY = 60.0f;
constexpr float kPreviewX = 410.0f;
constexpr float kNextY = 120.0f;
constexpr float kHoldY = 280.0f;
constexpr float kPreviewCell = 21.75f;

} // namespace rules
