// Whole games from the countdown to the top-out, played by a scripted player
// over many seeds, checking the well and the counters against what was seen
// to happen: the rows that went (by their sounds), the drops (by the test's
// own landing search) and the cells that came and went.
#include "test_support.h"

#include "app/scene_manager.h"
#include "assets/audio_manager.h"
#include "game/board.h"
#include "game/game_scene.h"
#include "game/pieces.h"
#include "support/rules_facts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Each game is seeded by its own number from 1 up to this count, so any failure can be replayed
// from the seed printed with it.
constexpr int kGames = 45;
// A game that has not switched scenes within this many frames fails the top-out check after the
// loop.
constexpr int kFrameCap = 100000;
// One of these is drawn for every frame, so timers are exercised at 120, 60 and 30 frames a
// second.
constexpr float kFrameTimes[] = {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f};

using Well = std::array<std::array<std::int32_t, 10>, 20>;

// Copies the live board into a fixed array, so the well before an update can still be compared
// after update changes the board.
Well snapshot() {
    Well well{};
    for (int y = 0; y < 20; ++y) {
        std::copy(board[y].begin(), board[y].end(), well[y].begin());
    }
    return well;
}

// The test's own collision rule, on the rules' shapes, kept apart from the game's.
bool freeAt(const Well& well, PieceType type, int rotation, int x, int y) {
    // A cell off either side or below row 19 blocks, and so does a filled cell; cells above the
    // top (cy below 0) are free, so a piece may stand partly above the well.
    for (const rules::Cell& c : rules::kShapes[pieceIndex(type)][rotation]) {
        const int cx = x + c.x;
        const int cy = y + c.y;
        if (cx < 0 || cx > 9 || cy > 19 || (cy >= 0 && well[cy][cx] != 0)) {
            return false;
        }
    }
    return true;
}

// Steps down while the next row is free, so a piece already at rest keeps its y; on an empty well
// an O at row 0 lands at row 18, the 18 rows the rules test scores.
int landingRow(const Well& well, PieceType type, int rotation, int x, int y) {
    while (freeAt(well, type, rotation, x, y + 1)) {
        ++y;
    }
    return y;
}

// Used to check that each lock adds four cells.
int filledCells(const Well& well) {
    int n = 0;
    for (const auto& row : well) {
        for (const std::int32_t cell : row) {
            n += cell != 0 ? 1 : 0;
        }
    }
    return n;
}

// How good a well looks after a placement: rows cleared are good; height,
// covered holes and uneven columns are bad.
double rateWell(const Well& well) {
    // Full rows are counted as they stand, since the placed piece is written in without removing
    // them.
    int cleared = 0;
    for (const auto& row : well) {
        bool full = true;
        for (const std::int32_t cell : row) {
            full = full && cell != 0;
        }
        cleared += full ? 1 : 0;
    }
    int heights = 0;
    int holes = 0;
    int bumps = 0;
    int previous = -1;
    // Per column, top is the first filled row (20 when empty, height 0) and every empty cell below
    // it is a hole; bumps sum the height steps between neighbours, so heights 5 and 2 add 3.
    for (int x = 0; x < 10; ++x) {
        int top = 20;
        for (int y = 0; y < 20; ++y) {
            if (well[y][x] != 0 && top == 20) {
                top = y;
            }
            holes += (well[y][x] == 0 && top < y) ? 1 : 0;
        }
        const int height = 20 - top;
        heights += height;
        bumps += previous < 0 ? 0 : std::abs(height - previous);
        previous = height;
    }
    // Clears raise the rating and the rest lower it; plan keeps the highest.
    return 0.76 * cleared - 0.51 * heights - 0.36 * holes - 0.18 * bumps;
}

// A player that places its first pieces well and then less and less so, so that
// every game both clears rows and ends; now and then it presses anything at all.
struct Player {
    // This one generator drives both the keys and each frame's length, so a seed fixes the whole
    // game.
    std::mt19937 rng;
    int skilledPieces;
    int pieces = 0;
    int targetX = 3;
    int targetRotation = 0;
    // lastType and lastRow spot a new piece: a change of type, or y going back up when the same
    // type spawns again.
    int lastRow = 0;
    // Last frame of the current soft-drop span; -1 means none yet.
    int softDropEnd = -1;
    PieceType lastType = PieceType::None;

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // The first skilledPieces pieces are played with skill 0.95, the rest with 0.4.
    double skill() const { return pieces < skilledPieces ? 0.95 : 0.4; }

    // Starts from a random target; with chance skill it instead tries every rotation and x from -2
    // to 9 that fits at row 0, lands it and rates the result, and the strict comparison keeps the
    // first of equal ratings.
    void plan(const Well& well, PieceType type) {
        ++pieces;
        targetRotation = pick(0, 3);
        targetX = pick(-2, 9);
        if (!chance(skill())) {
            return;
        }
        double best = -1e9;
        for (int r = 0; r < 4; ++r) {
            for (int x = -2; x <= 9; ++x) {
                if (!freeAt(well, type, r, x, 0)) {
                    continue;
                }
                Well placed = well;
                const int y = landingRow(well, type, r, x, 0);
                for (const rules::Cell& c : rules::kShapes[pieceIndex(type)][r]) {
                    if (y + c.y >= 0) {
                        placed[y + c.y][x + c.x] = 1;
                    }
                }
                const double rating = rateWell(placed);
                if (rating > best) {
                    best = rating;
                    targetX = x;
                    targetRotation = r;
                }
            }
        }
    }

    // Presses this frame's keys; returns whether a lone hard drop was pressed.
    bool play(const GameScene& game, const Well& well) {
        const int f = standin::frame();
        // While paused it may press a toggle key, reckons the toggle flips the selection between 0
        // and 1, and presses Enter only when that selection is 0.
        if (game.phase == GamePhase::Paused) {
            const bool toggle = chance(0.1);
            if (toggle) {
                standin::press(chance(0.5) ? KEY_RIGHT : KEY_A, f);
            }
            const int selection = toggle ? 1 - game.pauseSelection : game.pauseSelection;
            if (selection == 0 && chance(0.3)) {
                standin::press(KEY_ENTER, f);
            }
            return false;
        }
        // During the countdown only stray turn or move presses come, to check they are ignored.
        if (game.phase == GamePhase::Countdown) {
            if (chance(0.2)) {
                standin::press(pick(0, 1) == 0 ? KEY_UP : KEY_LEFT, f);
            }
            return false;
        }
        // Replans on every new piece, found before the piece moves.
        if (game.pieceType != lastType || game.pieceY < lastRow) {
            plan(well, game.pieceType);
        }
        lastType = game.pieceType;
        lastRow = game.pieceY;
        // A rare Escape pauses the game and ends this frame's input.
        if (chance(0.003)) {
            standin::press(KEY_ESCAPE, f);
            return false;
        }
        // Soft drops come in spans: the stand-in looks through every span each frame.
        if (f > softDropEnd && chance(0.03)) {
            softDropEnd = f + pick(3, 30);
            standin::hold(chance(0.5) ? KEY_DOWN : KEY_S, f, softDropEnd);
        }
        // On an unskilled frame one random move, turn, or hold key is pressed or repeated.
        if (!chance(skill())) {
            const int keys[] = {KEY_LEFT, KEY_A, KEY_RIGHT, KEY_D, KEY_SPACE, KEY_LEFT_CONTROL};
            const int key = keys[pick(0, 5)];
            chance(0.5) ? standin::press(key, f) : standin::repeat(key, f);
            return false;
        }
        // Skilled frames turn first, then move sideways one column a frame, then rarely hold, else
        // half the time hard drop; only that last branch returns true.
        if (game.pieceRotation != targetRotation) {
            standin::press(KEY_SPACE, f);
        } else if (game.pieceX < targetX) {
            standin::press(KEY_RIGHT, f);
        } else if (game.pieceX > targetX) {
            standin::press(KEY_LEFT, f);
        } else if (chance(0.02)) {
            standin::press(KEY_RIGHT_CONTROL, f);
        } else if (chance(0.5)) {
            standin::press(chance(0.5) ? KEY_UP : KEY_W, f);
            return true;
        }
        return false;
    }
};

// Summed over all games for the final floor checks.
struct Totals {
    long pieces = 0;
    long lines = 0;
    long levelUps = 0;
};

// Counts this frame's plays of one sound, as playOneGame clears the calls at the start of each
// frame.
int soundsNamed(unsigned int id) {
    int n = 0;
    for (const standin::Call& call : standin::calls()) {
        n += call.fn == "PlaySound" && call.handle == id ? 1 : 0;
    }
    return n;
}

void playOneGame(unsigned seed, Totals& totals) {
    resetWorld();
    SceneManager manager;
    gameScene.enter(manager);
    loadRemaining(gameScene);
    const auto& sounds = AudioManager::instance().sounds;
    // The sound handles are looked up once; at throws if either name was never loaded.
    const unsigned lineClear = standin::soundId(sounds.at("sfx_line_clear"));
    const unsigned levelUp = standin::soundId(sounds.at("sfx_level_up"));
    // skilledPieces runs from 20 to 110 by seed; seed 3 gives 20 + 3 * 15 = 65.
    Player player{std::mt19937(seed), 20 + static_cast<int>(seed % 7) * 15};

    std::uint32_t expectedScore = 0;
    int expectedLines = 0;
    int frames = 0;
    for (; frames < kFrameCap && !manager.switchPending; ++frames) {
        standin::clearCalls();
        standin::setFrameTime(kFrameTimes[player.pick(0, 2)]);
        const Well before = snapshot();
        // A drop is scored only if the game was in play before this update, as the game would
        // ignore it otherwise.
        const bool playing = gameScene.phase == GamePhase::Playing && !gameScene.toppedOut;
        const bool drop = player.play(gameScene, before);
        if (drop && playing) {
            // Rows fallen come from the well and the piece position before the update; a drop from
            // row 0 to 18 adds 18 times the per-row points.
            const int land = landingRow(before, gameScene.pieceType, gameScene.pieceRotation,
                                        gameScene.pieceX, gameScene.pieceY);
            expectedScore +=
                rules::kHardDropPointsPerRow * static_cast<std::uint32_t>(land - gameScene.pieceY);
        }
        const std::uint16_t levelBefore = gameScene.level;

        gameScene.update();

        // Each cleared row plays one line-clear sound, so the sounds give the row count.
        const int cleared = soundsNamed(lineClear);
        expectedLines += cleared;
        ASSERT_LE(cleared, 4) << "seed " << seed;
        // Added on every frame, so the score check holds only while kClearPoints[0] adds nothing.
        expectedScore += rules::kClearPoints[cleared];
        ASSERT_EQ(board.size(), 20u);
        bool cellsValid = true;
        for (const auto& row : board) {
            cellsValid = cellsValid && row.size() == 10u;
            for (const std::int32_t cell : row) {
                cellsValid = cellsValid && cell >= 0 && cell <= 7;
            }
        }
        ASSERT_TRUE(cellsValid) << "a cell outside 0 to 7, seed " << seed;
        // At most one lock a frame, and a lock adds exactly four cells: any
        // settled cell overwritten would show here.
        const int added = filledCells(snapshot()) - filledCells(before) + 10 * cleared;
        ASSERT_TRUE(added == 0 || added == 4) << "cells added " << added << ", seed " << seed;
        totals.pieces += added / 4;
        ASSERT_EQ(gameScene.lines, expectedLines) << "seed " << seed;
        ASSERT_EQ(gameScene.score, expectedScore) << "seed " << seed;
        // With ten lines a level, twelve lines give level 2.
        ASSERT_EQ(gameScene.level, gameScene.lines / rules::kLinesPerLevel + 1);
        // Exactly one level-up sound on a frame where the level rose, none otherwise.
        ASSERT_EQ(soundsNamed(levelUp), gameScene.level > levelBefore ? 1 : 0);
        totals.levelUps += gameScene.level > levelBefore ? 1 : 0;
        standin::nextFrame();
    }
    // Every game must end through the top-out and a switch to the game-over scene.
    ASSERT_TRUE(manager.switchPending) << "seed " << seed << " never topped out";
    ASSERT_EQ(manager.next, SceneId::GameOver);
    ASSERT_TRUE(gameScene.toppedOut);
    totals.lines += expectedLines;
}

using SoakTest = KolvexTest;

TEST_F(SoakTest, ScriptedGamesKeepTheWellAndTheCountersConsistent) {
    Totals totals;
    for (unsigned seed = 1; seed <= kGames; ++seed) {
        playOneGame(seed, totals);
        // An ASSERT inside playOneGame returns only from that call, so the loop checks for fatal
        // failures and stops.
        if (HasFatalFailure()) {
            return;
        }
    }
    RecordProperty("pieces", static_cast<int>(totals.pieces));
    RecordProperty("lines", static_cast<int>(totals.lines));
    std::printf("soak: %d games, %ld pieces, %ld lines, %ld level-ups\n", kGames, totals.pieces,
                totals.lines, totals.levelUps);
    // The floors show the player both placed many pieces and reached clears and level-ups.
    EXPECT_GE(totals.pieces, 2000);
    EXPECT_GT(totals.lines, 0);
    EXPECT_GT(totals.levelUps, 0);
}

} // namespace
