// The game scene's steps: what entering loads and deals, the countdown, the
// pause menu, the hand-overs to the other scenes and the reset for a retry.
#include "test_support.h"

#include "app/scene_manager.h"
#include "assets/audio_manager.h"
#include "assets/texture_store.h"
#include "game/board.h"
#include "game/game_scene.h"
#include "game/pieces.h"
#include "game/rules.h"
#include "render/effects.h"
#include "render/playfield_layout.h"
#include "support/rules_facts.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The ten sound names in the order the countdown loads them. The loop at 101 checks each id
// against that order, skipping sfx_countdown, which loads on entering. So sfx_drop gets the
// countdown sound's id plus 1, and sfx_confirm, fifth after the skip, gets plus 5.
const char* const kSoundOrder[] = {
    "sfx_drop",    "sfx_line_clear", "sfx_level_up", "sfx_hold_block", "sfx_countdown",
    "sfx_confirm", "sfx_pause",      "sfx_quit",     "sfx_resume",     "sfx_select"};

// Each test gets its own SceneManager. The scene keeps a pointer to it on enter, and scene
// switches are asked for through it.
class GameSceneTest : public KolvexTest {
protected:
    SceneManager manager;

    void step() { runGameFrames(1); }
    void steps(int n) { runGameFrames(n); }

    // Skips the countdown: it enters, loads every remaining asset at once and sets the phase to
    // Playing directly. It then clears the recorded calls so that later checks see only what the
    // test itself causes.
    void enterPlaying() {
        gameScene.enter(manager);
        loadRemaining(gameScene);
        gameScene.phase = GamePhase::Playing;
        standin::clearCalls();
    }
};

TEST_F(GameSceneTest, EnterLoadsWhatTheCountdownShowsAndTheCountdownTheRest) {
    gameScene.score = 99;
    gameScene.level = 5;
    gameScene.lines = 44;
    // Both draws return 5, which the checks at 117-118 read back as an L for the piece in play and
    // an L for the next, so a type may repeat.
    standin::queueRandom({5, 5});
    gameScene.enter(manager);

    EXPECT_EQ(gameScene.manager, &manager);
    EXPECT_EQ(gameScene.score, 0u);
    EXPECT_EQ(gameScene.level, 1);
    EXPECT_EQ(gameScene.lines, 0);
    ASSERT_EQ(board.size(), 20u);

    // The first countdown frame draws the block and the first background, and
    // the countdown plays its one sound; the music starts, as ever.
    const auto& textures = TextureStore::instance().textures;
    // Only two textures exist after entering. Ids are handed out in load order: the block gets 1
    // and the first background gets 2.
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures.at("tx_block").id, 1u);
    EXPECT_EQ(blockTexture.id, 1u);
    EXPECT_EQ(textures.at("bg_beach").id, 2u);
    EXPECT_EQ(TextureStore::instance().currentBackground, "bg_beach");
    EXPECT_TRUE(gameScene.sparkleFrames.empty());
    const auto& audio = AudioManager::instance();
    ASSERT_EQ(audio.musics.count("bgm_korubekusu"), 1u);
    const MusicEntry& music = audio.musics.at("bgm_korubekusu");
    EXPECT_TRUE(standin::musicPlaying(music.intro));
    EXPECT_EQ(audio.sounds.size(), 1u);
    EXPECT_EQ(audio.sounds.count("sfx_countdown"), 1u);
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"sfx_countdown"}));

    // The countdown loads the rest, one entry a frame, in the store's id order:
    // the other five backgrounds, then all 32 effect frames, then the sounds;
    // nothing in the frame that entered. A picture that fails still writes its
    // one warning.
    standin::clearCalls();
    step();
    EXPECT_EQ(textures.size(), 2u);
    // Decoding fails for this one step only, so bg_city alone is missing, with a single log line.
    standin::failImageDecodes(true);
    step();
    standin::failImageDecodes(false);
    EXPECT_EQ(textures.count("bg_city"), 0u);
    EXPECT_EQ(standin::logLines().size(), 1u);
    EXPECT_EQ(standin::logLines()[0].text, "テキスチャーの読み込みに失敗： bg_city");
    // Four steps load backgroundNames[2] to [5]. They get ids 3 to 6, because the failed bg_city
    // used up no id.
    steps(4);
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(textures.at(gameScene.backgroundNames[i]).id, 1u + i);
    }
    EXPECT_TRUE(gameScene.sparkleFrames.empty());
    // A single step loads all 32 effect frames: sparkle ids 7 to 22, then smoke ids 23 to 38.
    step();
    ASSERT_EQ(gameScene.sparkleFrames.size(), 16u);
    ASSERT_EQ(gameScene.smokeFrames.size(), 16u);
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(gameScene.sparkleFrames[i].id, 7u + i);
        EXPECT_EQ(gameScene.smokeFrames[i].id, 23u + i);
    }
    // Nine steps load the nine sounds not yet loaded, one a step, so the count goes from 2 to 10.
    for (unsigned i = 0; i < 9; ++i) {
        step();
        EXPECT_EQ(audio.sounds.size(), 2u + i);
    }
    for (unsigned i = 0, n = 0; i < 10; ++i) {
        if (std::string(kSoundOrder[i]) != "sfx_countdown") {
            EXPECT_EQ(standin::soundId(audio.sounds.at(kSoundOrder[i])),
                      standin::soundId(audio.sounds.at("sfx_countdown")) + 1 + n++)
                << kSoundOrder[i];
        }
    }
    // Still only the bg_city warning: nothing else that loaded during the countdown logged.
    EXPECT_EQ(standin::logLines().size(), 1u);
    EXPECT_EQ(gameScene.phase, GamePhase::Countdown);

    // Two draws: the first piece, then the preview; the same type may follow itself.
    ASSERT_EQ(standin::randomRequests().size(), 2u);
    for (const auto& request : standin::randomRequests()) {
        EXPECT_EQ(request.min, 0);
        EXPECT_EQ(request.max, 6);
    }
    EXPECT_EQ(gameScene.pieceType, PieceType::L);
    EXPECT_EQ(nextPieceType, PieceType::L);
    // The spawn column, the cell size and the well origin are already set on entering, before any
    // frame has run.
    EXPECT_EQ(gameScene.pieceX, rules::kSpawnColumn);
    EXPECT_EQ(gameScene.cellSize, rules::kCell);
    EXPECT_FLOAT_EQ(playfieldLayout.boardOriginX, rules::kWellX);
    EXPECT_EQ(gameScene.phase, GamePhase::Countdown);
}

TEST_F(GameSceneTest, WithoutMusicTheGameWarnsAndGoesOn) {
    standin::failMusicDecodes(2);
    gameScene.enter(manager);
    const auto& logs = standin::logLines();
    ASSERT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const standin::LogLine& l) {
                                return l.level == LOG_WARNING && l.text == "Failed to load BGM!";
                            }),
              1);
    // Both music decodes fail but only one warning is logged, and no music entry is stored. Sounds
    // and play still work normally.
    EXPECT_TRUE(AudioManager::instance().musics.empty());
    loadRemaining(gameScene);
    EXPECT_EQ(AudioManager::instance().sounds.size(), 10u);
    gameScene.phase = GamePhase::Playing;
    standin::pressNow(KEY_UP);
    steps(3);
    EXPECT_EQ(gameScene.score, 36u) << "play runs as usual: every new piece falls 18 rows";
}

TEST_F(GameSceneTest, CountdownRunsFourUnitsThenGoAndFreezesTheGame) {
    standin::queueRandom({4, 1}); // a T in play, an O next
    gameScene.enter(manager);
    standin::clearCalls();
    std::map<int, int> framesShowing;
    int framesCounting = 0;
    // Keys pressed throughout must do nothing until play begins.
    for (int f = standin::frame(); f < standin::frame() + 181; ++f) {
        // Every key is pressed on each of the first 181 frames, and KEY_DOWN is held over the same
        // span. That covers every countdown frame except the 182nd, the one that starts play.
        for (const int key : {KEY_LEFT, KEY_UP, KEY_SPACE, KEY_LEFT_CONTROL, KEY_ESCAPE}) {
            standin::press(key, f);
        }
    }
    standin::hold(KEY_DOWN, standin::frame(), standin::frame() + 181);
    // And so must taps, and a touch that began in the countdown and lifts in play.
    for (int f = standin::frame(); f < standin::frame() + 170; f += 20) {
        // Two-frame taps every 20 frames from the start through frame 160, all at the same point.
        standin::touchPath({{900, 700}, {900, 700}}, f);
    }
    // An eight-frame touch beginning at frame 178 is still down when play begins, and lifts during
    // play.
    standin::touchPath(std::vector<Vector2>(8, Vector2{900, 700}), standin::frame() + 178);
    // Any later change to cellSize away from 21 shows that the layout ran; 201 sees it become 29.
    standin::setScreenSize(1800, 1400);
    // A cell the layout never gives, to see whether the countdown lays out.
    gameScene.cellSize = 21;

    // The starting values lie outside anything the countdown reaches, so the first countdown frame
    // replaces them.
    float minScale = 2.0f;
    float maxScale = 0.0f;
    float minAlpha = 2.0f;
    // The 400-frame cap makes a countdown that never ends fail the test rather than hang it.
    do {
        step();
        ++framesCounting;
        if (gameScene.phase == GamePhase::Countdown) {
            // Frames are tallied per displayed value. Five values at 36 or 37 frames each add up
            // to the 182 frames counted.
            framesShowing[gameScene.countdownValue] += 1;
            minScale = std::min(minScale, gameScene.countdownScale);
            maxScale = std::max(maxScale, gameScene.countdownScale);
            minAlpha = std::min(minAlpha, gameScene.countdownAlpha);
        }
    } while (gameScene.phase == GamePhase::Countdown && framesCounting < 400);
    // Each unit starts at 1.4 times and full opacity and shrinks to 1.0 and 70 %.
    EXPECT_NEAR(maxScale, 1.4f, 0.02f);
    EXPECT_NEAR(minScale, 1.0f, 0.02f);
    EXPECT_NEAR(minAlpha, 0.7f, 0.02f);
    // 1/60 s frames: 0.61 s is 36 or 37 frames; play begins in the 182nd update.
    for (const int value : {4, 3, 2, 1, 0}) {
        EXPECT_GE(framesShowing[value], 36) << value;
        EXPECT_LE(framesShowing[value], 37) << value;
    }
    EXPECT_EQ(framesShowing.size(), 5u);
    EXPECT_EQ(framesCounting, 182) << "about 3.03 s after entering";

    EXPECT_EQ(gameScene.pieceX, 3);
    EXPECT_EQ(gameScene.pieceY, 0);
    EXPECT_EQ(gameScene.pieceRotation, 0);
    EXPECT_EQ(gameScene.holdType, PieceType::None);
    EXPECT_FLOAT_EQ(gameScene.fallTimer, 0.0f);
    EXPECT_TRUE(playedSounds().empty());
    EXPECT_EQ(standin::countCalls("UpdateMusicStream"), 0);
    EXPECT_EQ(gameScene.cellSize, 21) << "no layout while counting down";

    // This is the first update in play, and only now do the music stream and the layout run.
    step();
    EXPECT_EQ(standin::countCalls("UpdateMusicStream"), 1) << "the music runs with play";
    EXPECT_EQ(gameScene.cellSize, 29) << "and the layout runs again, at the game's own size";
    steps(8);
    EXPECT_EQ(gameScene.pieceRotation, 0) << "the touch lifted in play was no tap";
}

TEST_F(GameSceneTest, OnASlowMachineTheLastCountdownFrameLoadsTheRest) {
    gameScene.enter(manager);
    // One-second frames: three steps leave the countdown running, and the fourth ends it.
    standin::setFrameTime(1.0f);
    steps(3);
    EXPECT_EQ(gameScene.phase, GamePhase::Countdown);
    EXPECT_LT(TextureStore::instance().textures.size(), 2u + 5u + 32u);
    step();
    EXPECT_EQ(gameScene.phase, GamePhase::Playing);
    // The frame that ends the countdown loads everything left: the block, six backgrounds and 32
    // effect frames make 39 textures, plus the ten sounds.
    EXPECT_EQ(TextureStore::instance().textures.size(), 2u + 5u + 32u);
    EXPECT_EQ(AudioManager::instance().sounds.size(), 10u);
}

TEST_F(GameSceneTest, PauseFreezesEverythingAndResumesWhereItStopped) {
    enterPlaying();
    // A 0.1 s frame time moves the fall timer by a measurable amount over the three steps.
    standin::setFrameTime(0.1f);
    steps(3);
    const float timer = gameScene.fallTimer;
    const int row = gameScene.pieceY;
    // A flying hold transfer, a screen shake and a row-clear effect are set up so the pause can be
    // shown to freeze each one.
    gameScene.holdTransfer.state = HoldState::Fly;
    gameScene.holdTransfer.timer = 0.05f;
    gameScene.shakeTime = 0.1f;
    spawnRowClearEffect(gameScene, 19);

    standin::pressNow(KEY_ESCAPE);
    step();
    EXPECT_EQ(gameScene.phase, GamePhase::Paused);
    EXPECT_EQ(gameScene.pauseSelection, 0);
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"sfx_pause"}));
    // The particles and the flash timer are snapshotted at the moment of pausing, so the frozen
    // frames can be compared to them.
    const std::vector<Particle> particles = gameScene.particles;
    const float flashLeft = gameScene.rowFlashes.at(0).timeLeft;

    standin::clearCalls();
    // Up, space and escape on twenty paused frames change nothing and play no sound. The empty
    // sound list at 255 rules out any menu move.
    for (int i = 0; i < 20; ++i) {
        standin::pressNow(KEY_UP);
        standin::pressNow(KEY_SPACE);
        standin::pressNow(KEY_ESCAPE); // does nothing while paused
        step();
    }
    EXPECT_EQ(gameScene.phase, GamePhase::Paused);
    EXPECT_FLOAT_EQ(gameScene.fallTimer, timer);
    EXPECT_EQ(gameScene.pieceY, row);
    EXPECT_FLOAT_EQ(gameScene.holdTransfer.timer, 0.05f);
    EXPECT_FLOAT_EQ(gameScene.shakeTime, 0.1f);
    ASSERT_EQ(gameScene.particles.size(), particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) {
        EXPECT_EQ(gameScene.particles[i].position.y, particles[i].position.y);
        EXPECT_EQ(gameScene.particles[i].life, particles[i].life);
    }
    EXPECT_FLOAT_EQ(gameScene.rowFlashes.at(0).timeLeft, flashLeft);
    EXPECT_TRUE(playedSounds().empty());
    EXPECT_EQ(standin::countCalls("UpdateMusicStream"), 0);
    EXPECT_EQ(standin::countCalls("SetMusicPitch"), 0);
    // Frozen, but still on screen behind the pause overlay.
    standin::clearCalls();
    gameScene.draw();
    // Frozen particles are still drawn, with at least one draw call for each.
    EXPECT_GE(standin::countCalls("DrawTexturePro") + standin::countCalls("DrawRectangleRec"),
              static_cast<int>(particles.size()));

    // Several entry keys in one frame toggle once; Enter acts after the move.
    standin::pressNow(KEY_LEFT);
    // Left and D together move the selection only once, from 0 to 1.
    standin::pressNow(KEY_D);
    step();
    EXPECT_EQ(gameScene.pauseSelection, 1);
    // A moves the selection back to 0, and Enter then confirms 0, which resumes. This gives two
    // select sounds followed by resume.
    standin::pressNow(KEY_A);
    standin::pressNow(KEY_ENTER);
    step();
    EXPECT_EQ(gameScene.phase, GamePhase::Playing);
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"sfx_select", "sfx_select", "sfx_resume"}));
    EXPECT_FLOAT_EQ(gameScene.fallTimer, timer) << "the resume frame itself does not play";
    EXPECT_FALSE(manager.switchPending);
}

// Escape pauses, and Enter in the same frame confirms the freshly reset selection 0, so play
// resumes within a single update.
TEST_F(GameSceneTest, EscapeAndEnterInOneFramePauseAndResumeAtOnce) {
    enterPlaying();
    standin::pressNow(KEY_ESCAPE);
    standin::pressNow(KEY_ENTER);
    step();
    EXPECT_EQ(gameScene.phase, GamePhase::Playing);
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"sfx_pause", "sfx_resume"}));
}

TEST_F(GameSceneTest, QuitFromThePauseMenuAsksForTheTitleScene) {
    enterPlaying();
    standin::pressNow(KEY_ESCAPE);
    step();
    // Right moves the selection to 1, the entry that Enter then confirms as quit.
    standin::pressNow(KEY_RIGHT);
    step();
    standin::pressNow(KEY_ENTER);
    step();
    EXPECT_TRUE(manager.switchPending);
    EXPECT_EQ(manager.next, SceneId::Title);
    EXPECT_EQ(playedSounds().back(), "sfx_quit");
}

TEST_F(GameSceneTest, ATopOutAsksForTheGameOverSceneAtTheNextUpdate) {
    enterPlaying();
    // With a block at row 1, column 4, the O dropped at column 0 locks, and the next piece has no
    // room to enter.
    board[1][4] = 3; // the next piece cannot enter
    gameScene.pieceType = PieceType::O;
    gameScene.pieceX = 0;
    standin::pressNow(KEY_UP);
    step();
    EXPECT_TRUE(gameScene.toppedOut);
    EXPECT_FALSE(manager.switchPending) << "not in the frame of the lock";
    const auto before = board;
    const std::uint32_t score = gameScene.score;
    // Pressing up again in the update that asks for the switch drops nothing: the board and the
    // score stay as they were.
    standin::pressNow(KEY_UP);
    step();
    EXPECT_TRUE(manager.switchPending);
    EXPECT_EQ(manager.next, SceneId::GameOver);
    EXPECT_EQ(board, before) << "nothing else runs in that update";
    EXPECT_EQ(gameScene.score, score);

    // The game-over scene entered next reads this game's results.
    manager.exitScene();
    // After the scene exits, the manager hands its results to the next scene: the score, level 1
    // and 0 lines.
    EXPECT_EQ(manager.lastScore(), score);
    EXPECT_EQ(manager.lastLevel(), 1u);
    EXPECT_EQ(manager.lastLines(), 0u);
}

TEST_F(GameSceneTest, ExitResetsForARetryButKeepsTheResults) {
    enterPlaying();
    gameScene.lines = 29;
    // One line on top of 29 makes 30 lines and level 4, which switches the background to bg_road.
    scoreClear(gameScene, 1);
    ASSERT_EQ(TextureStore::instance().currentBackground, "bg_road");
    gameScene.score = 4321;
    gameScene.holdType = PieceType::Z;
    gameScene.toppedOut = true;
    gameScene.musicPitch = 1.15f;
    // Every field set from here to 338 is one that exit must reset, along with the countdown that
    // a retry runs again.
    gameScene.countdownTime = -0.5f;
    gameScene.shakeTime = 0.1f;
    gameScene.particles.resize(5);
    gameScene.rowFlashes.resize(2);
    gameScene.holdTransfer.state = HoldState::Settle;
    standin::clearCalls();

    gameScene.exit();
    // Each of the 39 loaded textures is unloaded.
    EXPECT_EQ(standin::countCalls("UnloadTexture"), 39);
    EXPECT_TRUE(TextureStore::instance().textures.empty());
    EXPECT_FALSE(standin::musicPlaying(AudioManager::instance().musics.at("bgm_korubekusu").intro));
    // Exit keeps the score, level and lines as results. It is the next enter that zeroes them, as
    // 361-362 show.
    EXPECT_EQ(gameScene.score, 4321u);
    EXPECT_EQ(gameScene.level, 4);
    EXPECT_EQ(gameScene.lines, 30);
    EXPECT_EQ(gameScene.phase, GamePhase::Countdown);
    EXPECT_FLOAT_EQ(gameScene.countdownTime, 4.0f);
    EXPECT_EQ(gameScene.countdownValue, 3);
    EXPECT_EQ(gameScene.holdType, PieceType::None);
    EXPECT_FALSE(gameScene.toppedOut);
    EXPECT_FLOAT_EQ(gameScene.musicPitch, 1.0f);
    EXPECT_EQ(gameScene.holdTransfer.state, HoldState::Idle);
    EXPECT_TRUE(gameScene.particles.empty());
    EXPECT_TRUE(gameScene.rowFlashes.empty());
    EXPECT_TRUE(gameScene.sparkleFrames.empty());

    gameScene.enter(manager);
    EXPECT_EQ(TextureStore::instance().currentBackground, "bg_beach");
    EXPECT_EQ(gameScene.level, 1);
    EXPECT_EQ(gameScene.score, 0u);
    EXPECT_EQ(gameScene.backgroundIndex, 0);
    EXPECT_FLOAT_EQ(gameScene.fallInterval, rules::kFallIntervals[0]);
    // Exit cleared the effect frames, so they load again for the retry.
    loadRemaining(gameScene);
    EXPECT_EQ(gameScene.sparkleFrames.size(), 16u);
}

} // namespace

namespace {

using Path = std::vector<Vector2>;

// A finger moving evenly from one point to another over `frames` frames.
Path stroke(Vector2 from, Vector2 to, int frames) {
    Path path;
    for (int i = 0; i < frames; ++i) {
        // The step t runs from 0 at the first point to 1 at the last. For example, six frames give
        // t = 0, 0.2, …, 1.
        const float t = static_cast<float>(i) / static_cast<float>(frames - 1);
        path.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    return path;
}

// The finger on the path, then lifted, and the frames its last owed moves take.
void touch(const Path& path) {
    standin::touchPath(path, standin::frame());
    // The path, the frame that lifts the finger and the frames for any moves still owed all run
    // before the caller checks.
    runGameFrames(static_cast<int>(path.size()) + 3);
}

// At 900 x 700 a well cell is 29 pixels wide.
TEST_F(GameSceneTest, TouchGesturesPlayAndTheMouseDoesNothing) {
    standin::queueRandom({4, 4, 4, 4}); // T pieces
    enterPlaying();
    const int f = standin::frame();
    // A mouse drag with the left button held from (450,300) to (650,500) must neither move nor
    // turn the piece.
    standin::moveMouse({450, 300}, f);
    standin::mouseHold(MOUSE_BUTTON_LEFT, f, f + 20);
    standin::moveMouse({650, 500}, f + 10);
    steps(25);
    EXPECT_EQ(gameScene.pieceX, 3);
    EXPECT_EQ(gameScene.pieceRotation, 0);

    // A move of 2 pixels by 1 over six frames counts as a tap.
    touch(stroke({450, 300}, {452, 301}, 6));
    EXPECT_EQ(gameScene.pieceRotation, 1) << "a tap turns";
    // 63 pixels to the right is two whole 29-pixel cells, so a slow drag takes the piece from
    // column 3 to column 5.
    touch(stroke({450, 300}, {450 + 29 * 2 + 5, 303}, 40));
    EXPECT_EQ(gameScene.pieceX, 5) << "a slow drag: a column a cell";
    // 121 pixels to the left in three frames is four cells, so a quick swipe takes the piece from
    // column 5 to column 1.
    touch(stroke({450, 300}, {450 - 29 * 4 - 5, 310}, 3));
    EXPECT_EQ(gameScene.pieceX, 1) << "a quick swipe: the same";

    const int row = gameScene.pieceY;
    // The finger drags 40 pixels down over ten frames, then stays still for 30 more before
    // lifting.
    Path dragAndHold = stroke({450, 300}, {450, 340}, 10);
    dragAndHold.insert(dragAndHold.end(), 30, Vector2{450, 340});
    touch(dragAndHold);
    EXPECT_GE(gameScene.pieceY, row + 8) << "soft-dropped while held";
    EXPECT_EQ(gameScene.score, 0u) << "and not hard-dropped as it lifted";

    standin::clearCalls();
    // A 100-pixel upward flick in five frames holds the piece.
    touch(stroke({450, 400}, {450, 300}, 5));
    EXPECT_NE(gameScene.holdTransfer.state, HoldState::Idle) << "an upward flick holds";
    steps(30);
    // A 120-pixel downward flick hard-drops, so the only sounds since the clear are the hold and
    // the drop.
    touch(stroke({450, 200}, {450, 320}, 5));
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"sfx_hold_block", "sfx_drop"}));
    EXPECT_GT(gameScene.score, 0u) << "a downward flick hard-drops";
}

TEST_F(GameSceneTest, ThePauseControlComesWithATouchAndThePauseMenuIsTapped) {
    enterPlaying();
    // The lambda clears the recorded calls before drawing, so each check looks only at that draw
    // for the pause control's outline.
    const auto controlDrawn = [] {
        standin::clearCalls();
        gameScene.draw();
        for (const standin::Call& frame : standin::callsNamed("DrawRectangleLinesEx")) {
            if (frame.num == std::vector<float>{820, 16, 64, 64, 3}) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(controlDrawn()) << "without a touch the screen is as it always was";
    // A tap in the middle of the well turns the piece and makes the control appear from then on.
    touch(stroke({450, 300}, {450, 300}, 3));
    EXPECT_TRUE(controlDrawn());

    // A tap at (890,90) pauses the game rather than turning the piece.
    touch(stroke({890, 90}, {890, 90}, 3));
    EXPECT_EQ(gameScene.phase, GamePhase::Paused);
    EXPECT_EQ(gameScene.pieceRotation, 1) << "only the first tap turned";
    // One tap on this spot both selects the quit entry and confirms it, so the sounds are select
    // and then quit.
    touch(stroke({600, 380}, {600, 380}, 3));
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"sfx_pause", "sfx_select", "sfx_quit"}));
    EXPECT_TRUE(manager.switchPending);
    EXPECT_EQ(manager.next, SceneId::Title);
    EXPECT_FALSE(controlDrawn()) << "not over the pause menu";
}

} // namespace
