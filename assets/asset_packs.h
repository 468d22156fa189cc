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
// How much of a picture the platform decoded one call uploads: all of it, or
// one band of rows, so that a picture loaded ahead never holds a frame long.
enum class Upload { Whole, OneBand };

struct PackedUpload {
    bool decoded = false; // the platform decoded the picture as its pack arrived
    Texture2D texture{};  // id 0 until the call that uploads its last band
};

// The texture of a picture in a pack, made from the platform's decode; `bytes`
// is where the picture's file lies. Not decoded for a picture the platform
// could not decode, or where it decodes none.
PackedUpload uploadPackedPicture(const unsigned char* bytes, Upload upload);
