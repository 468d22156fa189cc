// Linux: raylib runs on SDL there, and SDL knows each game controller's type. SDL
// gives a game controller the lowest player number free as it arrives, and raylib
// puts it in the lowest slot free, so the two numbers name the same pad. SDL reads
// a Nintendo-style pad by its labels (its default), so raylib's bottom face button
// is the one printed A there.
#include "app/pad_family.h"

#include <SDL.h>

PadFamily padFamily(int slot) {
    SDL_GameController* pad = SDL_GameControllerFromPlayerIndex(slot);
    if (pad == nullptr) {
        return PadFamily::XboxStyle;
    }
    switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return PadFamily::PlayStationStyle;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return PadFamily::NintendoStyle;
    default:
        return PadFamily::XboxStyle;
    }
}
