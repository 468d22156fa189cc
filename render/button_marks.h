// The marks that name a pad's buttons or a touch control where the default font
// has no letter for them, drawn as our own shapes about the height of a capital. A text
// carries each as its Unicode character, so it reads as itself wherever it is written.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class ButtonMark : std::int8_t {
    None,
    Cross,        // ✕ the bottom face button of a PlayStation-style pad
    Circle,       // ○ its right face button
    PauseControl, // ⏸ the pause control of touch play
};

struct MarkFound {
    std::size_t at = std::string_view::npos; // the byte it starts at, npos for none
    std::size_t length = 0;                  // its bytes in UTF-8
    ButtonMark mark = ButtonMark::None;
};

// The first mark in the text.
MarkFound findMark(std::string_view text);

// How far a mark takes the text along, in pixels at this font size.
float markWidth(float fontSize);

// The mark, its left edge at x, centred on the line whose middle is at y, the
// way the default font centres its capitals.
void drawMark(ButtonMark mark, Vector2 leftMiddle, float fontSize, Color colour);
