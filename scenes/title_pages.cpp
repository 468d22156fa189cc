// The text of the how-to-play and credits pages and where each line stands,
// placed around the middle of the game's picture. The lines that name controls
// name those of the device the player used last.
#include "scenes/title_pages.h"

#include "app/application.h"
#include "app/input_device.h"
#include "render/menu_text.h"

#include <raylib.h>

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

struct PageLine {
    const char* text;
    float offset; // below the page's first line
};

// The how-to-play page names the controls of the device the player used last, in
// the same six lines whatever the device: moving, confirming, pausing, turning,
// holding, and going back to the title.
constexpr int kControlLines = 6;
constexpr float kControlOffsets[kControlLines] = {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 300.0f};
constexpr int kReturnLine = kControlLines - 1;
constexpr float kHowToPlayLeft = 120.0f;
constexpr float kHowToPlayTopAboveMiddle = 180.0f;

// The blanks inside the key lines line the key names up roughly under each other.
constexpr const char* kKeyLines[kControlLines] = {
    "MOVING:  LEFT/RIGHT/UP/DOWN OR WASD",
    "CONFIRM: ENTER",
    "PAUSE:    ESC",
    "ROTATE:  SPACE",
    "HOLD:      CTRL",
    "PRESS ESC FOR RETURN TO THE TITLE SCREEN",
};

// The gestures of app/touch_gestures.h; a tap anywhere leaves a page.
constexpr const char* kTouchLines[kControlLines] = {
    "MOVING:  DRAG SIDEWAYS, FLICK OR DRAG DOWN",
    "CONFIRM: TAP THE ENTRY",
    "PAUSE:    TAP \u23F8",
    "ROTATE:  TAP",
    "HOLD:      FLICK UP",
    "TAP ANYWHERE TO RETURN TO THE TITLE SCREEN",
};

// The pad's lines, each with the name of its button as the pad's family prints
// it: the bottom face button confirms and turns, Start pauses, either shoulder
// holds, the right face button goes back (app/controls.cpp).
constexpr const char* kPadLines[kControlLines] = {
    "MOVING:  D-PAD OR LEFT STICK",
    "CONFIRM: %s",
    "PAUSE:    %s",
    "ROTATE:  %s",
    "HOLD:      %s",
    "PRESS %s TO RETURN TO THE TITLE SCREEN",
};
// By PadFamily, the name in each of the pad's lines.
constexpr const char* kPadNames[][kControlLines] = {
    {"", "A", "START", "A", "LB/RB", "B"},
    {"", "\u2715", "OPTIONS", "\u2715", "L1/R1", "\u25CB"},
    {"", "A", "+", "A", "L/R", "B"},
};
constexpr std::size_t kLineBytes = 64;
using LineText = std::array<char, kLineBytes>;

// Everything in the game was made inside this project: the code by hand, the
// pictures and every sound by the generators that live beside it.
constexpr PageLine kCreditsLines[] = {
    {"CODE/DESIGN/ART:", 0.0f},
    {"THE KOLVEX DEVELOPERS", 30.0f},
    {"MUSIC:", 90.0f},
    {"TITLE: KOLVEX SYNTHESIZER (tools/audio_gen)", 120.0f},
    {"GAME: KOLVEX SYNTHESIZER (tools/audio_gen)", 150.0f},
    {"GAME OVER: KOLVEX SYNTHESIZER (tools/audio_gen)", 180.0f},
    {"HAIKEI:", 240.0f},
    {"KOLVEX PICTURE GENERATOR", 270.0f},
    {"(tools/image_gen)", 300.0f},
    {"SFX:", 360.0f},
    {"KOLVEX SYNTHESIZER", 390.0f},
    {"(tools/audio_gen)", 420.0f},
};
// The last line, the return line of the how-to-play page.
constexpr float kCreditsReturnOffset = 480.0f;
constexpr float kCreditsTopAboveMiddle = 225.0f;

// This line of the how-to-play page for the device in use.
LineText controlLine(int line) {
    LineText text{};
    const char* format = kKeyLines[line];
    const char* name = "";
    if (deviceInUse.device == InputDevice::Touch) {
        format = kTouchLines[line];
    } else if (deviceInUse.device == InputDevice::Pad) {
        format = kPadLines[line];
        name = kPadNames[static_cast<int>(deviceInUse.family)][line];
    }
    std::snprintf(text.data(), text.size(), format, name);
    return text;
}

float screenWidth() {
    return static_cast<float>(kWindowWidth);
}
float screenHeight() {
    return static_cast<float>(kWindowHeight);
}

} // namespace

void drawHowToPlayPage() {
    const Font font = GetFontDefault();
    const float top = screenHeight() * 0.5f - kHowToPlayTopAboveMiddle;
    for (int line = 0; line < kControlLines; ++line) {
        drawLeftLabel(font, controlLine(line).data(),
                      Vector2{kHowToPlayLeft, top + kControlOffsets[line]});
    }
}

void drawCreditsPage() {
    const Font font = GetFontDefault();
    const float centreX = screenWidth() * 0.5f;
    const float top = screenHeight() * 0.5f - kCreditsTopAboveMiddle;
    for (const PageLine& line : kCreditsLines) {
        drawCenteredLabel(font, line.text, Vector2{centreX, top + line.offset});
    }
    drawCenteredLabel(font, controlLine(kReturnLine).data(),
                      Vector2{centreX, top + kCreditsReturnOffset});
}
