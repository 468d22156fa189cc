// The references for the whole-process figures: a bare raylib window under the
// game's title, clearing to red every frame with nothing of the game in it; or,
// given a PNG, drawing that picture over the whole window every frame, the
// least a game with a full-window background draws. The gap between either and
// the game is what the game itself adds.
// Usage: kolvex_bare_window [picture.png]
#include <raylib.h>

int main(int argc, char** argv) {
    SetConfigFlags(FLAG_WINDOW_HIGHDPI);
    InitWindow(900, 700, "コルベクス");
    SetTargetFPS(120);
    const Texture2D picture = argc > 1 ? LoadTexture(argv[1]) : Texture2D{};
    const Rectangle source{0.0f, 0.0f, static_cast<float>(picture.width),
                           static_cast<float>(picture.height)};
    const Rectangle window{0.0f, 0.0f, 900.0f, 700.0f};
    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground(RED);
        DrawTexturePro(picture, source, window, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
        EndDrawing();
    }
    UnloadTexture(picture);
    CloseWindow();
    return 0;
}
