// The platform's part of the asset packs: on the web the page fetches each pack,
// has the browser decode its pictures off the page's thread and hands it over
// whole; elsewhere there are none and these are never asked.
#pragma once

#include <raylib.h>

// Asks for pack `index`, `name` beside the page, `length` bytes long. The page
// fetches the packs one after another in the order they were asked for.
void requestAssetPack(int index, const char* name, int length);
// The pack's bytes once it has arrived whole, held for the rest of the run;
// null until then.
const unsigned char* takeAssetPack(int index);
// The texture of a picture in a pack that the platform decoded as the pack
// arrived, made from that decode; `bytes` is where the picture's file lies. An
// empty texture (id 0) for a picture it has not decoded, or where it has none.
Texture2D uploadPackedPicture(const unsigned char* bytes);
