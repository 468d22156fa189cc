// The title scene through the stand-in: what it loads and plays, how the menu and
// its pages answer the keys, and where everything is drawn at 900 x 700.
#include "test_support.h"

#include "app/application.h"
#include "app/scene_manager.h"
#include "assets/audio_manager.h"
#include "assets/embedded_assets.h"
#include "assets/texture_store.h"
#include "scenes/title_scene.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

using Sounds = std::vector<std::string>;

// After the world reset, the title scene is entered through a SceneManager, so every test starts
// with the scene's enter step already run and its decodes recorded.
class TitleSceneTest : public KolvexTest {
protected:
    SceneManager scenes;
    // This is the index into the recorded calls where the last draw step began; lastDraws reads
    // only the calls from here on.
    std::size_t drawFrom = 0;

    void SetUp() override {
        KolvexTest::SetUp();
        scenes.enterScene();
    }

    // One frame of the scene with these keys pressed, as the frame loop runs it.
    void step(std::initializer_list<int> keys = {}) {
        // Keys are pressed before update, so this frame's update sees them.
        for (int key : keys) {
            standin::pressNow(key);
        }
        // The order is update, draw, then advance the clock, so a key pressed in a step changes
        // what that same step draws.
        titleScene.update();
        drawFrame();
        standin::nextFrame();
    }

    void drawFrame() {
        drawFrom = standin::calls().size();
        titleScene.draw();
    }

    // The draw calls of the last draw step, in order.
    std::vector<standin::Call> lastDraws() const {
        const auto& all = standin::calls();
        std::vector<standin::Call> out;
        for (std::size_t i = drawFrom; i < all.size(); ++i) {
            // rfind at position 0 is a prefix test. It keeps every call whose name starts with
            // Draw, which is wider than drawCalls' list and leaves out ClearBackground.
            if (all[i].fn.rfind("Draw", 0) == 0) {
                out.push_back(all[i]);
            }
        }
        return out;
    }

    std::vector<standin::Call> texts() const {
        std::vector<standin::Call> out;
        for (const auto& call : lastDraws()) {
            if (call.fn == "DrawTextPro") {
                out.push_back(call);
            }
        }
        return out;
    }

    bool drew(const std::string& text) const {
        for (const auto& call : texts()) {
            if (call.text == text) {
                return true;
            }
        }
        return false;
    }

    // The entry drawn at full strength with a marker, or "" when none is.
    std::string highlighted() const {
        const auto drawn = texts();
        // An entry counts as highlighted when it is fully opaque and the very next text drawn is
        // the marker. On a page no marker is drawn, so the result is the empty string.
        for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
            if (drawn[i + 1].text == ">" && drawn[i].color.a == 255) {
                return drawn[i].text;
            }
        }
        return "";
    }

    static std::string background() { return TextureStore::instance().currentBackground; }
};

// A call's frame is the number of EndDrawing calls recorded before it, so calls before the first
// EndDrawing are in frame 0.
int frameOfCall(const std::vector<standin::Call>& calls, std::size_t index) {
    int frame = 0;
    for (std::size_t i = 0; i < index; ++i) {
        frame += calls[i].fn == "EndDrawing" ? 1 : 0;
    }
    return frame;
}

// The title's sounds played while the real frame loop ran, each with its frame.
// The audio manager has forgotten its names by then, so each is known by the
// length of the file decoded right before its sound was made.
std::vector<std::pair<std::string, int>> titleSoundsPlayed() {
    const std::pair<const char*, unsigned int> kFiles[] = {{"sfx_confirm", sfx_confirm_ogg_len},
                                                           {"sfx_quit", sfx_quit_ogg_len},
                                                           {"sfx_select", sfx_select_ogg_len}};
    const auto& calls = standin::calls();
    std::map<unsigned int, std::string> names;
    std::string decoded;
    std::vector<std::pair<std::string, int>> out;
    // Each wave decode is matched to a title sound by its byte length, num[0]. The next
    // LoadSoundFromWave binds that name to its handle, and every later PlaySound with a known
    // handle is reported with the frame it fell in.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].fn == "LoadWaveFromMemory") {
            // A decode whose length matches none of the three files leaves decoded empty, so the
            // sound loaded from it is not named.
            decoded.clear();
            for (const auto& [name, length] : kFiles) {
                decoded = calls[i].num[0] == static_cast<float>(length) ? name : decoded;
            }
        }
        if (calls[i].fn == "LoadSoundFromWave" && !decoded.empty()) {
            names.emplace(calls[i].handle, decoded);
        }
        if (calls[i].fn == "PlaySound" && names.count(calls[i].handle) > 0) {
            out.emplace_back(names.at(calls[i].handle), frameOfCall(calls, i));
        }
    }
    return out;
}

// at() throws when the title music is not registered, so this needs the enter step to have run.
unsigned int titleIntroId() {
    return standin::musicId(AudioManager::instance().musics.at("bgm_title").intro);
}

// What was decoded since the calls were last cleared, as "what:bytes", and the
// music started, as "play".
std::vector<std::string> decodes() {
    std::vector<std::string> out;
    for (const auto& call : standin::calls()) {
        if (call.fn == "PlayMusicStream") {
            out.emplace_back("play");
        } else if (call.fn == "LoadImageFromMemory" || call.fn == "LoadWaveFromMemory" ||
                   call.fn == "LoadMusicStreamFromMemory") {
            // substr(4, 4) takes the four characters after "Load", giving Imag, Wave or Musi as
            // the kind; num[0] is the byte count passed to the decode.
            out.push_back(call.fn.substr(4, 4) + ":" +
                          std::to_string(static_cast<int>(call.num[0])));
        }
    }
    return out;
}

std::string bytes(const char* what, unsigned int length) {
    return std::string(what) + ":" + std::to_string(length);
}

// The enter step loads what the first frame shows and plays; the first frame
// loads nothing more, then each frame one more, the title's own first, then what a GAME START
// needs, so that the game's enter step finds all of it held.
TEST_F(TitleSceneTest, EnterLoadsTheFirstFrameAndEachFrameOneMoreForTheGame) {
    // The enter step decodes the title background and both halves of the title music, and only
    // then starts playback.
    EXPECT_EQ(decodes(), (std::vector<std::string>{bytes("Imag", tx_titlebg_png_len),
                                                   bytes("Musi", bgm_title_intro_ogg_len),
                                                   bytes("Musi", bgm_title_loop_ogg_len), "play"}));
    EXPECT_EQ(standin::callsNamed("PlayMusicStream")[0].handle, titleIntroId())
        << "the title music starts with its intro";
    EXPECT_EQ(background(), "tx_titlebg");
    EXPECT_EQ(titleScene.manager, &scenes);

    // There are ten update-and-draw frames. The first decodes nothing, the next eight decode one
    // asset each (the game music's intro and loop arrive in the same frame), and the tenth finds
    // nothing left to load.
    const std::vector<std::vector<std::string>> perFrame = {
        {},
        {bytes("Wave", sfx_confirm_ogg_len)},
        {bytes("Wave", sfx_quit_ogg_len)},
        {bytes("Wave", sfx_select_ogg_len)},
        {bytes("Imag", tx_htpbg_png_len)},
        {bytes("Imag", tx_block_png_len)},
        {bytes("Imag", bg_beach_png_len)},
        {bytes("Musi", bgm_korubekusu_intro_ogg_len), bytes("Musi", bgm_korubekusu_loop_ogg_len)},
        {bytes("Wave", sfx_countdown_ogg_len)},
        {},
    };
    for (const auto& expected : perFrame) {
        // Calls are cleared before each step, so decodes() reports that frame alone.
        standin::clearCalls();
        step();
        EXPECT_EQ(decodes(), expected);
    }
    EXPECT_EQ(highlighted(), "GAME START");

    standin::clearCalls();
    // Enter on GAME START, then the manager's exit and enter steps are run by hand to make the
    // switch. Since everything was preloaded, the game's enter step only starts its music.
    step({KEY_ENTER});
    scenes.exitScene();
    scenes.enterScene();
    ASSERT_EQ(decodes(), (std::vector<std::string>{"play"})) << "GAME START decodes nothing";
    EXPECT_EQ(musicName(standin::callsNamed("PlayMusicStream")[0].handle), "bgm_korubekusu");
}

TEST_F(TitleSceneTest, FailingMusicIsReportedAndTheMenuStillWorks) {
    // SetUp has already entered the scene, so the world is reset again to arm the failing decodes
    // before a new enter step.
    resetWorld();
    standin::failMusicDecodes(2);
    scenes.enterScene();

    const auto& logs = standin::logLines();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LOG_WARNING);
    EXPECT_EQ(logs[0].text, "Failed to load BGM!");
    EXPECT_EQ(standin::countCalls("PlayMusicStream"), 0);

    // This is the first frame after entering, before the preload has reached sfx_select, yet the
    // move still plays it.
    step({KEY_DOWN});
    EXPECT_EQ(titleScene.item, MenuItem::HowToPlay);
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select"})) << "a sound not loaded yet loads when needed";
}

TEST_F(TitleSceneTest, MovesStopAtBothEndsSilently) {
    // Up, W and Home on the first entry change nothing and play nothing.
    step({KEY_UP});
    step({KEY_W});
    step({KEY_HOME});
    EXPECT_EQ(titleScene.item, MenuItem::GameStart);
    EXPECT_TRUE(playedSounds().empty()) << "nothing to move to above GAME START";

    // End jumps straight to QUIT and plays a single select sound.
    step({KEY_END});
    EXPECT_EQ(titleScene.item, MenuItem::Quit);
    EXPECT_EQ(playedSounds().size(), 1u);
    // The call history is cleared so the silence checks below count only from this point.
    standin::clearCalls();
    step({KEY_DOWN});
    step({KEY_S});
    step({KEY_END});
    EXPECT_EQ(titleScene.item, MenuItem::Quit);
    EXPECT_TRUE(playedSounds().empty()) << "nothing to move to below QUIT";

    step({KEY_HOME});
    EXPECT_EQ(titleScene.item, MenuItem::GameStart);
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select"}));
}

TEST_F(TitleSceneTest, DownAndUpWalkTheEntriesInScreenOrder) {
    const std::vector<std::pair<int, std::string>> downs = {
        {KEY_DOWN, "HOW TO PLAY"}, {KEY_S, "CREDITS"}, {KEY_DOWN, "QUIT"}};
    // S and W act as Down and Up, one entry per frame, each move playing the select sound.
    for (const auto& [key, expected] : downs) {
        step({key});
        EXPECT_EQ(highlighted(), expected);
    }
    EXPECT_EQ(titleScene.item, MenuItem::Quit);
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select", "sfx_select", "sfx_select"}));

    standin::clearCalls();
    const std::vector<std::pair<int, std::string>> ups = {
        {KEY_UP, "CREDITS"}, {KEY_W, "HOW TO PLAY"}, {KEY_UP, "GAME START"}};
    for (const auto& [key, expected] : ups) {
        step({key});
        EXPECT_EQ(highlighted(), expected);
    }
    EXPECT_EQ(playedSounds().size(), 3u);
}

TEST_F(TitleSceneTest, HowToPlayPageOpensOnItsBackgroundAndEscapeReturns) {
    step({KEY_DOWN});
    standin::clearCalls();
    // Enter on HOW TO PLAY switches the page during update, so the draw step of the same frame
    // already shows the page.
    step({KEY_ENTER});
    EXPECT_EQ(titleScene.page, TitlePage::HowToPlay);
    EXPECT_EQ(background(), "tx_htpbg");
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_confirm"}));
    EXPECT_TRUE(drew("CONFIRM: ENTER")) << "the page shows in the frame of Enter";
    EXPECT_FALSE(drew("HOW TO PLAY")) << "no menu entries on a page";

    standin::clearCalls();
    // All five keys in one frame leave the page and the stored entry unchanged, and nothing plays.
    step({KEY_DOWN, KEY_UP, KEY_ENTER, KEY_S, KEY_W});
    EXPECT_TRUE(playedSounds().empty()) << "only Escape, Home and End act on a page";
    EXPECT_EQ(titleScene.item, MenuItem::HowToPlay);
    EXPECT_EQ(titleScene.page, TitlePage::HowToPlay);

    standin::clearCalls();
    // Escape plays the quit sound, restores the title background and shows the menu with the entry
    // that opened the page.
    step({KEY_ESCAPE});
    EXPECT_EQ(titleScene.page, TitlePage::Menu);
    EXPECT_EQ(background(), "tx_titlebg");
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_quit"}));
    EXPECT_EQ(highlighted(), "HOW TO PLAY");
    EXPECT_FALSE(drew("CONFIRM: ENTER"));
}

TEST_F(TitleSceneTest, HomeAndEndOnThePagesChangeTheEntryShownAfterEscape) {
    step({KEY_DOWN});
    step({KEY_DOWN});
    step({KEY_ENTER});
    ASSERT_EQ(titleScene.page, TitlePage::Credits);
    EXPECT_EQ(background(), "tx_htpbg");

    standin::clearCalls();
    // On a page, Home and End move the stored entry with the select sound but stay on the page;
    // highlighted() is empty here because pages draw no marker.
    step({KEY_HOME});
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select"}));
    EXPECT_EQ(titleScene.page, TitlePage::Credits) << "Home does not leave the page";
    EXPECT_EQ(highlighted(), "");
    step({KEY_ESCAPE});
    EXPECT_EQ(highlighted(), "GAME START");

    step({KEY_DOWN});
    step({KEY_ENTER});
    ASSERT_EQ(titleScene.page, TitlePage::HowToPlay);
    step({KEY_END});
    step({KEY_ESCAPE});
    EXPECT_EQ(highlighted(), "QUIT");
}

TEST_F(TitleSceneTest, EnterWithAMoveCarriesOutTheEntryHighlightedBefore) {
    // Enter in the same frame as a move acts on the entry from before the move: here GAME START is
    // chosen although HOW TO PLAY ends up stored.
    step({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(titleScene.item, MenuItem::HowToPlay);
    EXPECT_EQ(titleScene.page, TitlePage::Menu);
    EXPECT_TRUE(scenes.switchPending);
    EXPECT_EQ(scenes.next, SceneId::Game);
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select", "sfx_confirm"}));

    resetWorld();
    // The manager is replaced as well, because switchPending and running live in it.
    scenes = SceneManager{};
    scenes.enterScene();
    step({KEY_DOWN});
    // From HOW TO PLAY, Up together with Enter opens that entry's page even though the stored
    // entry becomes GAME START.
    step({KEY_UP, KEY_ENTER});
    EXPECT_EQ(titleScene.item, MenuItem::GameStart);
    EXPECT_EQ(titleScene.page, TitlePage::HowToPlay);
    EXPECT_FALSE(scenes.switchPending);

    resetWorld();
    scenes = SceneManager{};
    scenes.enterScene();
    step({KEY_END});
    // From QUIT, W together with Enter ends the program while the stored entry becomes CREDITS.
    step({KEY_W, KEY_ENTER});
    EXPECT_EQ(titleScene.item, MenuItem::Credits);
    EXPECT_EQ(titleScene.page, TitlePage::Menu);
    EXPECT_FALSE(scenes.running) << "QUIT was highlighted when Enter came";
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select", "sfx_select", "sfx_quit"}));
}

TEST_F(TitleSceneTest, DownAndUpTogetherMakeBothMovesOfTheEntry) {
    struct Case {
        MenuItem from;
        MenuItem after;
        std::size_t sounds;
    };
    // Each move is taken from the entry at the start of the frame and plays a sound only if it can
    // move; when both can, Up's result is kept. From CREDITS, Down reaches QUIT and Up reaches HOW
    // TO PLAY: two sounds, ending on HOW TO PLAY.
    const Case cases[] = {
        {MenuItem::GameStart, MenuItem::HowToPlay, 1},
        {MenuItem::HowToPlay, MenuItem::GameStart, 2},
        {MenuItem::Credits, MenuItem::HowToPlay, 2},
        {MenuItem::Quit, MenuItem::Credits, 1},
    };
    for (const Case& c : cases) {
        // The entry is set directly, and calls are cleared so each case counts only its own
        // sounds.
        titleScene.item = c.from;
        standin::clearCalls();
        step({KEY_DOWN, KEY_UP});
        EXPECT_EQ(titleScene.item, c.after) << "from " << static_cast<int>(c.from);
        EXPECT_EQ(playedSounds(), Sounds(c.sounds, "sfx_select"));
    }
}

TEST_F(TitleSceneTest, AudioIsUpdatedAfterTheInputEveryFrame) {
    step({KEY_DOWN});
    const auto& calls = standin::calls();
    std::size_t played = calls.size();
    std::size_t updated = calls.size();
    // This finds the first PlaySound and the last UpdateMusicStream of the recording.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].fn == "PlaySound" && played == calls.size()) {
            played = i;
        }
        if (calls[i].fn == "UpdateMusicStream") {
            updated = i;
        }
    }
    ASSERT_LT(updated, calls.size());
    // The music stream is updated after the input's sound, and on the title intro's handle.
    EXPECT_LT(played, updated);
    EXPECT_EQ(calls[updated].handle, titleIntroId());
    step();
    // The count is two after two steps, so the enter step makes no music update and each frame
    // makes exactly one.
    EXPECT_EQ(standin::countCalls("UpdateMusicStream"), 2);
}

TEST_F(TitleSceneTest, ExitStopsOnlyTheMusicAndReturningRestartsItsIntro) {
    step({KEY_DOWN});
    const unsigned int intro = titleIntroId();
    const std::size_t textures = TextureStore::instance().textures.size();
    standin::clearCalls();
    // Exit stops the intro stream but unloads no textures or sounds, and it clears the current
    // music.
    titleScene.exit();
    const auto stops = standin::callsNamed("StopMusicStream");
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops[0].handle, intro);
    EXPECT_EQ(standin::countCalls("UnloadTexture"), 0);
    EXPECT_EQ(standin::countCalls("UnloadSound"), 0);
    EXPECT_EQ(TextureStore::instance().textures.size(), textures);
    EXPECT_EQ(AudioManager::instance().currentMusic, nullptr);

    standin::clearCalls();
    // Entering again plays the intro handle already stored. Only two music streams stay live, so a
    // stream loaded again is not kept.
    scenes.enterScene();
    const auto plays = standin::callsNamed("PlayMusicStream");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].handle, intro) << "the stored intro starts again";
    EXPECT_EQ(standin::liveMusicStreams(), 2) << "the second load is not kept";
    EXPECT_EQ(titleScene.item, MenuItem::HowToPlay) << "the entry is kept across visits";
    step();
    EXPECT_EQ(highlighted(), "HOW TO PLAY");
}

TEST_F(TitleSceneTest, MenuIsDrawnOverTheBackgroundAtItsPositions) {
    // With the time at 0 the growth animation of the selected entry is at its start, so the sizes
    // below are exact.
    standin::setTime(0.0);
    drawFrame();

    const auto draws = lastDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].fn, "DrawTexturePro") << "the background is drawn first";
    // The first draw is the background, taken from a 900 x 755 source and drawn into a 900 x 700
    // destination.
    EXPECT_EQ(draws[0].num, (std::vector<float>{0, 0, 900, 755, 0, 0, 900, 700, 0, 0, 0}));

    struct Entry {
        const char* text;
        float y;
        bool selected;
    };
    // Entries are drawn at x 330, 40 apart from y 370. The selected entry is drawn at size 21 and
    // opacity 255, the others at 20 and 127.
    const Entry entries[] = {{"GAME START", 370.0f, true},
                             {"HOW TO PLAY", 410.0f, false},
                             {"CREDITS", 450.0f, false},
                             {"QUIT", 490.0f, false}};
    const auto drawn = texts();
    ASSERT_EQ(drawn.size(), 5u) << "four entries and one marker";
    std::size_t at = 0;
    for (const Entry& e : entries) {
        const standin::Call& call = drawn[at];
        EXPECT_EQ(call.text, e.text);
        EXPECT_EQ(call.num[0], 330.0f) << e.text;
        EXPECT_EQ(call.num[1], e.y) << e.text;
        EXPECT_FLOAT_EQ(call.num[5], e.selected ? 21.0f : 20.0f) << e.text;
        EXPECT_EQ(call.color.a, e.selected ? 255 : 127) << e.text;
        // The marker is drawn right after the selected entry, so the index skips two texts there.
        at += e.selected ? 2 : 1;
    }
    const standin::Call& marker = drawn[1];
    EXPECT_EQ(marker.text, ">");
    const Vector2 m = standin::measure("GAME START", 21.0f, 0.0f);
    // The marker sits 30 to the left of the selected entry's left edge, that is, 330 minus half
    // its measured width at size 21.
    EXPECT_FLOAT_EQ(marker.num[0], 330.0f - m.x * 0.5f - 30.0f);
    EXPECT_EQ(marker.num[1], 370.0f);

    standin::setTime(0.1);
    drawFrame();
    // A tenth of a second later the entry has grown, so its half-width is larger and the marker's
    // x smaller.
    EXPECT_LT(texts()[1].num[0], marker.num[0]) << "the marker moves out as the item grows";
}

TEST_F(TitleSceneTest, HowToPlayLinesStandAtTheirPlaces) {
    step({KEY_DOWN});
    step({KEY_ENTER}); // the page's picture is not loaded yet: opening it loads it
    drawFrame();

    const auto draws = lastDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].fn, "DrawTexturePro");
    EXPECT_EQ(draws[0].handle, TextureStore::instance().textures.at("tx_htpbg").id);

    // Each line is drawn at x 120, 30 apart from y 170; the return line stands apart at y 470.
    const std::vector<std::pair<std::string, float>> lines = {
        {"MOVING:  LEFT/RIGHT/UP/DOWN OR WASD", 170.0f},
        {"CONFIRM: ENTER", 200.0f},
        {"PAUSE:    ESC", 230.0f},
        {"ROTATE:  SPACE", 260.0f},
        {"HOLD:      CTRL", 290.0f},
        {"PRESS ESC FOR RETURN TO THE TITLE SCREEN", 470.0f}};
    const auto drawn = texts();
    ASSERT_EQ(drawn.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(drawn[i].text, lines[i].first);
        EXPECT_EQ(drawn[i].num,
                  (std::vector<float>{120.0f, lines[i].second, 0.0f, 10.0f, 0.0f, 20.0f, 2.0f}))
            << lines[i].first;
    }
}

TEST_F(TitleSceneTest, CreditsLinesAreCentredAtTheirPlacesAndFitTheWindow) {
    // The page is set directly and drawn without an update, which is enough because the draw step
    // reads only the page.
    titleScene.page = TitlePage::Credits;
    drawFrame();

    const std::vector<std::pair<std::string, float>> fixed = {
        {"CODE/DESIGN/ART:", 125.0f},
        {"MUSIC:", 215.0f},
        {"HAIKEI:", 365.0f},
        {"SFX:", 485.0f},
        {"PRESS ESC FOR RETURN TO THE TITLE SCREEN", 605.0f}};
    // Lines are 30 apart within a group, with a 60 gap before each heading: 155 + 60 = 215 for
    // MUSIC.
    const float ys[] = {125, 155, 215, 245, 275, 305, 365, 395, 425, 485, 515, 545, 605};
    const auto drawn = texts();
    ASSERT_EQ(drawn.size(), 13u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Vector2 m = standin::measure(drawn[i].text.c_str(), 20.0f, 0.0f);
        // Each line is centred at x 450 by an origin of half its width measured at size 20.
        EXPECT_EQ(drawn[i].num,
                  (std::vector<float>{450.0f, ys[i], m.x * 0.5f, 10.0f, 0.0f, 20.0f, 2.0f}))
            << drawn[i].text;
        EXPECT_FALSE(drawn[i].text.empty());
        EXPECT_LE(drawn[i].text.size(), 60u) << drawn[i].text;
    }
    for (const auto& [text, y] : fixed) {
        const auto found = std::find_if(drawn.begin(), drawn.end(),
                                        [&](const standin::Call& c) { return c.text == text; });
        ASSERT_NE(found, drawn.end()) << text;
        EXPECT_EQ(found->num[1], y) << text;
    }
    // These five lines end with a parenthesised path starting "(tools/".
    for (std::size_t line : {3u, 4u, 5u, 8u, 11u}) {
        const std::string& text = drawn[line].text;
        EXPECT_EQ(text.back(), ')') << "an address in parentheses: " << text;
        EXPECT_NE(text.find("(tools/"), std::string::npos) << text;
    }
}

TEST_F(TitleSceneTest, TheMouseHighlightsAndChoosesTheEntriesAsDrawnAndAClickLeavesAPage) {
    const auto click = [](int frames) {
        // The left button is held from the current frame through frames - 1 more, so it is
        // released in the frame after the last one held.
        standin::mouseHold(MOUSE_BUTTON_LEFT, standin::frame(), standin::frame() + frames - 1);
    };
    step();
    standin::moveMouse({340, 410}, standin::frame()); // where the system first reports it
    step();
    EXPECT_EQ(highlighted(), "GAME START") << "a mouse resting over an entry moves nothing";
    // The move onto the corner already highlights CREDITS; the later move within its area plays
    // nothing more.
    standin::moveMouse({290, 432}, standin::frame()); // the corner of CREDITS' area
    step();
    standin::moveMouse({300, 450}, standin::frame());
    step();
    EXPECT_EQ(highlighted(), "CREDITS");
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select"})) << "once, when the highlight moved";

    // The button is held for two frames, and the page opens only in the third step, when the
    // button is released.
    click(2);
    step();
    step();
    EXPECT_EQ(titleScene.page, TitlePage::Menu) << "a click acts on its release";
    step();
    EXPECT_EQ(titleScene.page, TitlePage::Credits);
    standin::moveMouse({800, 100}, standin::frame());
    // A one-frame click anywhere on a page goes back to the menu with the quit sound.
    click(1);
    step();
    step();
    EXPECT_EQ(titleScene.page, TitlePage::Menu);
    EXPECT_EQ(playedSounds(), (Sounds{"sfx_select", "sfx_confirm", "sfx_quit"}));

    standin::moveMouse({300, 450}, standin::frame());
    click(2);
    // The pointer leaves CREDITS while the button is held, so the release over QUIT highlights it
    // without choosing anything.
    standin::moveMouse({300, 490}, standin::frame() + 1);
    step();
    step();
    step();
    EXPECT_EQ(highlighted(), "QUIT");
    EXPECT_TRUE(scenes.running) << "a press that left its entry chose nothing";
}

// The return line of both pages names the device used last, from the frame it
// is used in: a pad's button or a key on the page, a finger that opened it. The
// mouse leaves it as it was.
TEST_F(TitleSceneTest, ThePagesReturnLineNamesTheDeviceUsedLast) {
    const std::string keys = "PRESS ESC FOR RETURN TO THE TITLE SCREEN";
    const std::string pad = "PRESS B TO RETURN TO THE TITLE SCREEN";
    const std::string finger = "TAP ANYWHERE TO RETURN TO THE TITLE SCREEN";
    standin::plugGamepad(1, 0);
    step({KEY_DOWN});
    step({KEY_DOWN});
    step({KEY_ENTER});
    ASSERT_EQ(titleScene.page, TitlePage::Credits);
    EXPECT_TRUE(drew(keys));

    // A pad button press on the page changes the return line in the same frame, though that button
    // does nothing else here.
    standin::padPress(1, GAMEPAD_BUTTON_LEFT_FACE_UP, standin::frame());
    step();
    EXPECT_TRUE(drew(pad) && !drew(keys)) << "at once, on the page shown";
    standin::moveMouse({200, 200}, standin::frame());
    step();
    standin::moveMouse({300, 300}, standin::frame());
    step();
    EXPECT_TRUE(drew(pad)) << "the mouse moving";
    // Any key press switches the line back to the keyboard wording.
    step({KEY_DOWN});
    EXPECT_TRUE(drew(keys));

    step({KEY_ESCAPE});
    step({KEY_UP});
    // A tap in place at HOW TO PLAY's position opens that page a few frames later, and the page
    // then uses the touch wording for its lines.
    standin::touchPath({{330, 410}, {330, 410}}, standin::frame()); // HOW TO PLAY
    for (int i = 0; i < 3; ++i) {
        step();
    }
    ASSERT_EQ(titleScene.page, TitlePage::HowToPlay);
    EXPECT_TRUE(drew(finger));
    EXPECT_TRUE(drew("ROTATE:  TAP"));
}

using TitleLoopTest = KolvexTest;

TEST_F(TitleLoopTest, GameStartSwitchesToTheGameAtTheNextFrame) {
    // Enter is pressed in frame 2, and the press in frame 4 ends the run with frame 4 drawn, five
    // frames in all.
    standin::press(KEY_ENTER, 2);
    standin::press(KEY_Q, 4);
    EXPECT_EQ(runApplication(), 0);
    using Played = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(titleSoundsPlayed(), (Played{{"sfx_confirm", 2}}));

    const auto& calls = standin::calls();
    int titleStopped = -1;
    int lastMenuFrame = -1;
    int firstBlockLoad = -1;
    // For each event the first frame is recorded, except for the menu text, where the last frame
    // drawing GAME START is kept.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int frame = frameOfCall(calls, i);
        if (calls[i].fn == "StopMusicStream" && titleStopped < 0) {
            titleStopped = frame;
        }
        if (calls[i].fn == "DrawTextPro" && calls[i].text == "GAME START") {
            lastMenuFrame = frame;
        }
        // The game's block texture had not been preloaded by frame 2, so its first decode marks
        // the frame in which the game's enter step runs.
        if (calls[i].fn == "LoadImageFromMemory" && firstBlockLoad < 0 &&
            calls[i].num[0] == static_cast<float>(tx_block_png_len)) {
            firstBlockLoad = frame;
        }
    }
    EXPECT_EQ(lastMenuFrame, 2) << "the title is still drawn in the frame of Enter";
    EXPECT_EQ(titleStopped, 3) << "the title's exit step runs at the start of the next frame";
    EXPECT_EQ(firstBlockLoad, 3) << "the game scene's enter step runs in that frame too";
    EXPECT_EQ(standin::countCalls("EndDrawing"), 5);
}

TEST_F(TitleLoopTest, QuitEndsTheProgramAfterItsFrame) {
    // QUIT is highlighted in frame 1 and chosen in frame 3; that frame is still drawn before the
    // window closes once.
    standin::press(KEY_END, 1);
    standin::press(KEY_ENTER, 3);
    EXPECT_EQ(runApplication(), 0);
    using Played = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(titleSoundsPlayed(), (Played{{"sfx_select", 1}, {"sfx_quit", 3}}));
    EXPECT_EQ(standin::countCalls("EndDrawing"), 4) << "frames 0 to 3, the last one drawn";
    EXPECT_EQ(standin::countCalls("CloseWindow"), 1);
}

} // namespace
