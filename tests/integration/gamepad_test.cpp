// Game controllers plugged in while the game runs reach the rules: SDL's virtual
// joysticks stand in for the devices, raylib opens them as gamepads 0 and 1, and
// the game follows the first; unplugged, the second takes over from slot 1, where
// raylib's SDL platform no longer keeps the previous buttons, and a held button
// still acts once. The how-to-play page names the buttons of the pad in use.
#include "app/controls.h"
#include "app/input_device.h"
#include "app/scene_manager.h"
#include "game/board.h"
#include "game/game_scene.h"
#include "scenes/title_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <raylib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFramesToNotice = 10;
constexpr int kHeldFrames = 6;

// raylib polls the devices as a frame ends; the game's update then reads them.
void frame() {
    BeginDrawing();
    EndDrawing();
    gameScene.update();
}

// A pad of no known make unless a USB vendor and product are given.
int attachPad(Uint16 vendor = 0, Uint16 product = 0) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = "kolvex test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

// Unplugs the virtual pad; its device index moves as others come and go.
void detachPad(SDL_Joystick* pad) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
        }
    }
}

void framesUntil(bool (*done)()) {
    for (int i = 0; i < kFramesToNotice && !done(); ++i) {
        frame();
    }
}

TEST(GamepadWithRaylib, TheSecondControllerTakesOverWhenTheFirstIsUnplugged) {
    const int firstIndex = attachPad();
    ASSERT_GE(firstIndex, 0) << SDL_GetError();
    SDL_Joystick* first = SDL_JoystickOpen(firstIndex);
    ASSERT_NE(first, nullptr) << SDL_GetError();
    const int secondIndex = attachPad();
    ASSERT_GE(secondIndex, 0) << SDL_GetError();
    SDL_Joystick* second = SDL_JoystickOpen(secondIndex);
    ASSERT_NE(second, nullptr) << SDL_GetError();

    SceneManager manager;
    gameScene.manager = &manager;
    resetBoard(gameScene);
    gameScene.phase = GamePhase::Playing;
    gameScene.fallInterval = 100.0f;
    gameScene.pieceType = PieceType::T;
    gameScene.pieceX = 4;
    gameScene.pieceY = 5;
    framesUntil([] { return IsGamepadAvailable(0) && IsGamepadAvailable(1); });
    ASSERT_TRUE(IsGamepadAvailable(0) && IsGamepadAvailable(1));

    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    frame();
    EXPECT_EQ(gameScene.pieceX, 3) << "the first pad's D-pad";
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    frame();
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    frame();
    EXPECT_EQ(gameScene.pieceX, 3) << "the second pad is not followed";

    detachPad(first);
    framesUntil([] { return !IsGamepadAvailable(0); });
    ASSERT_FALSE(IsGamepadAvailable(0));
    ASSERT_TRUE(IsGamepadAvailable(1));

    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
    for (int i = 0; i < kHeldFrames; ++i) {
        frame();
    }
    EXPECT_EQ(gameScene.pieceRotation, 1) << "a held button turns once";
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
    frame();
    EXPECT_EQ(gameScene.pieceX, 2) << "the second pad's stick";

    detachPad(second);
    framesUntil([] { return !IsGamepadAvailable(1); });
    EXPECT_FALSE(IsGamepadAvailable(1));
    gameScene = GameScene{};
    board.clear();
}

// The how-to-play page as drawn, read line by line: each line's glyphs are the runs
// of columns with white in them, and a gap wider than a letter's spacing parts
// two words. The lines at 900 x 700, and the bright white of the text.
constexpr int kLineYs[] = {170, 200, 230, 260, 290, 470};
constexpr int kLineHalfHeight = 10;
constexpr int kPageLeft = 100;
constexpr int kPageRight = 860;
constexpr int kWordGap = 5;
constexpr unsigned char kWhite = 200;

struct Glyph {
    int left;
    int right;
};
using Line = std::vector<std::vector<Glyph>>;

bool lit(const Image& page, int x, int y) {
    const Color c = GetImageColor(page, x, y);
    return std::min({c.r, c.g, c.b}) > kWhite;
}

Line readLine(const Image& page, int y) {
    Line words;
    int lastRight = -kWordGap;
    for (int x = kPageLeft; x < kPageRight; ++x) {
        bool column = false;
        for (int row = y - kLineHalfHeight; row <= y + kLineHalfHeight; ++row) {
            column = column || lit(page, x, row);
        }
        if (!column) {
            continue;
        }
        if (x == lastRight + 1) {
            words.back().back().right = x;
        } else if (x - lastRight > kWordGap) {
            words.push_back({Glyph{x, x}});
        } else {
            words.back().push_back(Glyph{x, x});
        }
        lastRight = x;
    }
    return words;
}

// The letters or marks in each word of a text, as a line of it shows them.
std::vector<int> glyphsPerWord(const std::string& text) {
    std::vector<int> counts;
    bool inWord = false;
    for (const char c : text) {
        const bool insideMark = (static_cast<unsigned char>(c) & 0xC0) == 0x80; // UTF-8
        if (c == ' ') {
            inWord = false;
        } else if (!insideMark) {
            if (!inWord) {
                counts.push_back(0);
            }
            ++counts.back();
            inWord = true;
        }
    }
    return counts;
}

std::vector<int> glyphsPerWord(const Line& line) {
    std::vector<int> counts;
    for (const auto& word : line) {
        counts.push_back(static_cast<int>(word.size()));
    }
    return counts;
}

void expectLines(const Image& page, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(glyphsPerWord(readLine(page, kLineYs[i])), glyphsPerWord(texts[i])) << texts[i];
    }
}

// The rows a glyph's white spans.
std::pair<int, int> glyphRows(const Image& page, int y, Glyph g) {
    int top = y + kLineHalfHeight;
    int bottom = y - kLineHalfHeight;
    for (int row = y - kLineHalfHeight; row <= y + kLineHalfHeight; ++row) {
        for (int x = g.left; x <= g.right; ++x) {
            if (lit(page, x, row)) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    return {top, bottom};
}

// A cross reaches the four corners of its square; a circle none, nor its middle.
int litCorners(const Image& page, int y, Glyph g) {
    const auto [top, bottom] = glyphRows(page, y, g);
    int corners = 0;
    for (const int x : {g.left, g.right}) {
        for (const int row : {top, bottom}) {
            corners += lit(page, x, row) ? 1 : 0;
        }
    }
    return corners;
}

bool litMiddle(const Image& page, int y, Glyph g) {
    const auto [top, bottom] = glyphRows(page, y, g);
    return lit(page, (g.left + g.right) / 2, (top + bottom) / 2);
}

class TitleWithPad : public ::testing::Test {
protected:
    SceneManager manager;
    RenderTexture2D target{};

    void SetUp() override {
        target = LoadRenderTexture(900, 700);
        titleScene.enter(manager);
    }
    void TearDown() override {
        titleScene.exit();
        UnloadRenderTexture(target);
        titleScene = TitleScene{};
        padState = PadState{};
        deviceInUse = DeviceInUse{};
    }

    static void titleFrame() {
        BeginDrawing();
        EndDrawing();
        titleScene.update();
    }

    static void pressButton(SDL_Joystick* pad, SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        titleFrame();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        titleFrame();
    }

    static void pressKey(SDL_Scancode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event;
            SDL_zero(event);
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = key;
            SDL_PushEvent(&event);
            titleFrame();
        }
    }

    // The page as the scene draws it now, top row first.
    Image drawPage() {
        BeginTextureMode(target);
        ClearBackground(BLACK);
        titleScene.draw();
        EndTextureMode();
        Image page = LoadImageFromTexture(target.texture);
        ImageFlipVertical(&page);
        return page;
    }
};

// A pad that SDL knows as PlayStation-style opens the how-to-play page, which then
// names its buttons as they are printed on it, marks and all; a key pressed on
// the page brings back the keys' lines.
TEST_F(TitleWithPad, TheHowToPlayPageNamesThePadInUseThenTheKeys) {
    constexpr Uint16 kSony = 0x054c;
    constexpr Uint16 kDualShock4 = 0x09cc;
    const int index = attachPad(kSony, kDualShock4);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    for (int i = 0; i < kFramesToNotice && !IsGamepadAvailable(0); ++i) {
        titleFrame();
    }
    ASSERT_TRUE(IsGamepadAvailable(0));

    pressButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN); // HOW TO PLAY
    pressButton(pad, SDL_CONTROLLER_BUTTON_A);         // the bottom face button
    const std::vector<std::string> padLines = {"MOVING:  D-PAD OR LEFT STICK",
                                               "CONFIRM: \u2715",
                                               "PAUSE:    OPTIONS",
                                               "ROTATE:  \u2715",
                                               "HOLD:      L1/R1",
                                               "PRESS \u25CB TO RETURN TO THE TITLE SCREEN"};
    Image page = drawPage();
    expectLines(page, padLines);
    const Line confirm = readLine(page, kLineYs[1]);
    const Line back = readLine(page, kLineYs[5]);
    ASSERT_EQ(confirm.size(), 2u);
    ASSERT_GE(back.size(), 2u);
    EXPECT_EQ(litCorners(page, kLineYs[1], confirm[1][0]), 4) << "a cross";
    EXPECT_EQ(litCorners(page, kLineYs[5], back[1][0]), 0) << "a circle";
    EXPECT_FALSE(litMiddle(page, kLineYs[5], back[1][0])) << "a circle";
    UnloadImage(page);

    pressKey(SDL_SCANCODE_DOWN);
    const std::vector<std::string> keyLines = {"MOVING:  LEFT/RIGHT/UP/DOWN OR WASD",
                                               "CONFIRM: ENTER",
                                               "PAUSE:    ESC",
                                               "ROTATE:  SPACE",
                                               "HOLD:      CTRL",
                                               "PRESS ESC FOR RETURN TO THE TITLE SCREEN"};
    page = drawPage();
    expectLines(page, keyLines);
    UnloadImage(page);

    detachPad(pad);
    for (int i = 0; i < kFramesToNotice && IsGamepadAvailable(0); ++i) {
        titleFrame();
    }
}

} // namespace
