// The scenes' way to load asset files: by file name, into the texture store and
// the audio manager, under the same name. A file that has not arrived yet (on
// the web) is not loaded and nothing is said; the scenes ask again later. Nor
// is a sound or music before the audio opens (in a browser, at the page's
// first key, click or tap, assets/first_input.h): until then it is not there
// to play.
#pragma once

#include "assets/asset_packs.h"

#include <raylib.h>

// The texture, or an empty one (id 0) while its file has not arrived. Loaded
// ahead of its use, a band of rows a call where the platform has decoded it
// (assets/asset_packs.h): an empty texture until its last band.
Texture2D loadAssetTexture(const char* name, Upload upload = Upload::Whole);
void loadAssetSound(const char* name);

// Loads the music `name` from its intro and loop files (one file for both when
// it has no intro); false when it cannot be loaded or has not arrived.
bool loadAssetMusic(const char* name, const char* introFile, const char* loopFile);

// Loads the music as above and plays it. Music that has not arrived yet, or
// whose audio may not open yet, starts when it can (startArrivedMusic), unless
// the scene has ended; music that cannot be loaded is not played, and the log
// says so.
void startSceneMusic(const char* name, const char* introFile, const char* loopFile);
// Once a frame: starts the scene's music if it was waiting and now can.
void startArrivedMusic();
// Stops the scene's music, or its wait.
void stopSceneMusic();
