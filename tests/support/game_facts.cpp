// Prints as JSON what the end-to-end player must know of the game to read it
// off the screen and play it: the pieces' cells and colours, the well's size
// and spawn column, and where the well and the preview boxes stand in the
// window. Taken from the rules' facts in rules_facts.h, never from the game's
// own tables, so the player notices when the game departs from them.
#include "support/rules_facts.h"

#include <cstdio>

namespace {

void printShapes() {
    std::printf("  \"shapes\": {\n");
    for (int piece = 0; piece < rules::kPieceCount; ++piece) {
        std::printf("    \"%c\": [", rules::kPieceNames[piece]);
        for (int rotation = 0; rotation < rules::kRotationCount; ++rotation) {
            std::printf("%s[", rotation == 0 ? "" : ", ");
            for (int cell = 0; cell < rules::kCellCount; ++cell) {
                const rules::Cell& c = rules::kShapes[piece][rotation][cell];
                std::printf("%s[%d, %d]", cell == 0 ? "" : ", ", c.x, c.y);
            }
            std::printf("]");
        }
        std::printf("]%s\n", piece + 1 < rules::kPieceCount ? "," : "");
    }
    std::printf("  },\n");
}

void printColours() {
    std::printf("  \"colours\": {");
    for (int piece = 0; piece < rules::kPieceCount; ++piece) {
        const rules::Rgba& c = rules::kColours[piece];
        std::printf("%s\"%c\": [%d, %d, %d]", piece == 0 ? "" : ", ", rules::kPieceNames[piece],
                    c.r, c.g, c.b);
    }
    std::printf("},\n");
}

} // namespace

int main() {
    std::printf("{\n");
    std::printf("  \"window\": [%d, %d],\n", rules::kWindowWidth, rules::kWindowHeight);
    printShapes();
    printColours();
    std::printf("  \"well\": {\"columns\": %d, \"rows\": %d, \"spawn_column\": %d},\n",
                rules::kWellColumns, rules::kWellRows, rules::kSpawnColumn);
    std::printf("  \"cell\": %d, \"well_origin\": [%g, %g],\n", rules::kCell, rules::kWellX,
                rules::kWellY);
    std::printf("  \"preview_cell\": %g, \"next_origin\": [%g, %g], \"hold_origin\": [%g, %g]\n",
                rules::kPreviewCell, rules::kPreviewX, rules::kNextY, rules::kPreviewX,
                rules::kHoldY);
    std::printf("}\n");
    return 0;
}
