#include "test_support.h"

#include "app/controls.h"
#include "app/input_device.h"
#include "app/pointer.h"
#include "app/touch_gestures.h"
#include "assets/audio_manager.h"
#include "assets/texture_store.h"
#include "game/board.h"
#include "game/game_scene.h"
#include "game/pieces.h"
#include "render/playfield_layout.h"
#include "save/save_file_ops.h"
#include "scenes/game_over_scene.h"
#include "scenes/title_scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <stdlib.h>

// Each global is reassigned from a default-constructed value rather than cleared member by member;
// saveFileOps goes back to kRealSaveFileOps, so file operations swapped in by one test do not
// reach the next.
void resetWorld() {
    standin::reset();
    TextureStore::instance() = TextureStore{};
    AudioManager::instance() = AudioManager{};
    titleScene = TitleScene{};
    gameScene = GameScene{};
    gameOverScene = GameOverScene{};
    board.clear();
    nextPieceType = PieceType::I;
    playfieldLayout = PlayfieldLayout{};
    blockTexture = Texture2D{};
    saveFileOps = kRealSaveFileOps;
    padState = PadState{};
    pointerState = PointerState{};
    touchGesture = TouchGesture{};
    deviceInUse = DeviceInUse{};
}

std::vector<std::string> playedSounds() {
    std::vector<std::string> names;
    // Each PlaySound handle is compared against every sound the audio manager holds now. A handle
    // no entry has is named "?". The loop never breaks, so if two keys share an id, the last one
    // in map order wins.
    for (const standin::Call& call : standin::callsNamed("PlaySound")) {
        std::string name = "?";
        for (const auto& [key, sound] : AudioManager::instance().sounds) {
            if (standin::soundId(sound) == call.handle) {
                name = key;
            }
        }
        names.push_back(name);
    }
    return names;
}

std::string musicName(unsigned int id) {
    for (const auto& [key, entry] : AudioManager::instance().musics) {
        // An entry matches when either its intro or its loop stream has the id, so both halves
        // resolve to the same key; the first match in iteration order is returned.
        if (standin::musicId(entry.intro) == id || standin::musicId(entry.loop) == id) {
            return key;
        }
    }
    return "?";
}

std::vector<standin::Call> drawCalls() {
    // Only calls with these function names count as drawing. ClearBackground is included so that a
    // frame's clear keeps its place in order among the shapes and text.
    static const std::set<std::string> kDraws = {
        "DrawRectangle", "DrawRectangleRec", "DrawRectangleLines", "DrawRectangleLinesEx",
        "DrawLineEx",    "DrawCircleV",      "DrawTexturePro",     "DrawText",
        "DrawTextPro",   "ClearBackground"};
    std::vector<standin::Call> out;
    for (const standin::Call& call : standin::calls()) {
        if (kDraws.count(call.fn) > 0) {
            out.push_back(call);
        }
    }
    return out;
}

TempWorkingDir::TempWorkingDir() {
    // An unset or empty variable falls back to the system temporary directory; create_directories
    // also makes a configured root that does not exist yet.
    const char* base = std::getenv("KOLVEX_TEST_TMP");
    const std::filesystem::path root = base != nullptr && *base != '\0'
                                           ? std::filesystem::path(base)
                                           : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(root);
    std::string pattern = (root / "kolvex-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, which is why pattern is a mutable string
    // passed through data() and then becomes the path.
    if (mkdtemp(pattern.data()) == nullptr) {
        // On failure, path stays empty and the working directory is unchanged, which tells the
        // destructor to skip restoring and removing.
        ADD_FAILURE() << "cannot create a temporary directory under " << root;
        return;
    }
    previous = std::filesystem::current_path().string();
    path = pattern;
    std::filesystem::current_path(path);
}

TempWorkingDir::~TempWorkingDir() {
    if (path.empty()) {
        return;
    }
    // The old directory is restored before remove_all, because the directory being removed is the
    // current one; removal errors go into the error_code and are dropped.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempWorkingDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no order, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<int> rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

void expectNums(const std::vector<float>& actual, const std::vector<float>& expected) {
    // When the sizes differ, ASSERT_EQ returns from this helper, not from the calling test, and
    // the per-element checks are skipped.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << "value " << i;
    }
}

void runGameFrames(int n) {
    for (int i = 0; i < n; ++i) {
        gameScene.update();
        standin::nextFrame();
    }
}
