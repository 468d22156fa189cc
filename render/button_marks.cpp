// The marks as shapes, in the white strokes of the default font's letters. Each
// stands in a square a little taller than a capital, centred where the capitals are.
#include "render/button_marks.h"

namespace {

struct MarkText {
    std::string_view utf8;
    ButtonMark mark;
};

constexpr MarkText kMarks[] = {
    {"\u2715", ButtonMark::Cross},
    {"\u25CB", ButtonMark::Circle},
    {"\u23F8", ButtonMark::PauseControl},
};

// In font sizes: a mark a little taller than the default font's capitals, which
// are seven of its ten rows high from its second row down, so their middle is
// half a row above the line's.
constexpr float kSide = 0.8f;
constexpr float kRise = 0.05f;
constexpr float kStroke = 0.12f;
constexpr float kBarWidth = 0.14f;
constexpr float kBarHeight = 0.4f;
constexpr int kRingSegments = 36;

void drawCross(Rectangle box, float stroke, Color colour) {
    const float inset = stroke * 0.5f;
    DrawLineEx(Vector2{box.x + inset, box.y + inset},
               Vector2{box.x + box.width - inset, box.y + box.height - inset}, stroke, colour);
    DrawLineEx(Vector2{box.x + inset, box.y + box.height - inset},
               Vector2{box.x + box.width - inset, box.y + inset}, stroke, colour);
}

void drawCircle(Rectangle box, float stroke, Color colour) {
    const Vector2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    const float outer = box.width * 0.5f;
    DrawRing(centre, outer - stroke, outer, 0.0f, 360.0f, kRingSegments, colour);
}

// The pause control in small: a frame with two bars.
void drawPauseControl(Rectangle box, float fontSize, Color colour) {
    DrawRectangleLinesEx(box, fontSize * kStroke * 0.5f, colour);
    const float width = fontSize * kBarWidth;
    const float height = fontSize * kBarHeight;
    const float top = box.y + (box.height - height) * 0.5f;
    const float gap = (box.width - 2.0f * width) / 3.0f;
    DrawRectangleRec(Rectangle{box.x + gap, top, width, height}, colour);
    DrawRectangleRec(Rectangle{box.x + 2.0f * gap + width, top, width, height}, colour);
}

} // namespace

MarkFound findMark(std::string_view text) {
    MarkFound found;
    for (const MarkText& m : kMarks) {
        const std::size_t at = text.find(m.utf8);
        if (at < found.at) {
            found = MarkFound{at, m.utf8.size(), m.mark};
        }
    }
    return found;
}

float markWidth(float fontSize) {
    return fontSize * kSide;
}

void drawMark(ButtonMark mark, Vector2 leftMiddle, float fontSize, Color colour) {
    const float side = markWidth(fontSize);
    const Rectangle box{leftMiddle.x, leftMiddle.y - fontSize * kRise - side * 0.5f, side, side};
    switch (mark) {
    case ButtonMark::Cross:
        drawCross(box, fontSize * kStroke, colour);
        break;
    case ButtonMark::Circle:
        drawCircle(box, fontSize * kStroke, colour);
        break;
    case ButtonMark::PauseControl:
        drawPauseControl(box, fontSize, colour);
        break;
    case ButtonMark::None:
        break;
    }
}
