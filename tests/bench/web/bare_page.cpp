// The reference for the web page's figures: the least a raylib page can be that
// shows what Kolvex's first frame shows, the title picture over the whole
// canvas and a line of text, built with the same emscripten and raylib as the
// game and served the same way (scripts/bench.sh). Its first frame sets the
// mark the game's sets, so the same scripts time both.
#include "assets/embedded_assets.h"

#include <emscripten/emscripten.h>
#include <raylib.h>

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

Texture2D picture;
bool firstFrame = true;

void drawFrame() {
    BeginDrawing();
    ClearBackground(BLACK);
    DrawTexturePro(
        picture,
        {0.0f, 0.0f, static_cast<float>(picture.width), static_cast<float>(picture.height)},
        {0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)}, {0.0f, 0.0f}, 0.0f,
        WHITE);
    DrawText("A bare raylib page", 20, 20, 20, WHITE);
    EndDrawing();
    if (firstFrame) {
        firstFrame = false;
        emscripten_run_script("performance.mark('kolvex-first-frame')");
    }
}

} // namespace

int main() {
    InitWindow(kWidth, kHeight, "A bare raylib page");
    Image image = LoadImageFromMemory(".png", tx_titlebg_png, static_cast<int>(tx_titlebg_png_len));
    picture = LoadTextureFromImage(image);
    UnloadImage(image);
    emscripten_set_main_loop(drawFrame, 0, true);
    return 0;
}
