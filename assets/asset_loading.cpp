// Loading asset files by name for the scenes, and the scene music that waits
// for its files.
#include "assets/asset_loading.h"

#include "assets/asset_catalogue.h"
#include "assets/audio_manager.h"
#include "assets/first_input.h"
#include "assets/texture_store.h"

#include <string>

namespace {

// Copies of the three names, so a wait outlives the caller's strings.
struct SceneMusic {
    std::string name;
    std::string introFile;
    std::string loopFile;
};

// The music a scene asked for before its files arrived; empty name when none.
SceneMusic waitingMusic;

// The same checks loadAssetMusic makes before loading: past the first input and both files
// arrived.
bool musicHere(const SceneMusic& music) {
    return pastFirstInput() && assetFile(music.introFile).bytes != nullptr &&
           assetFile(music.loopFile).bytes != nullptr;
}

void playNow(const SceneMusic& music) {
    if (loadAssetMusic(music.name.c_str(), music.introFile.c_str(), music.loopFile.c_str())) {
        AudioManager::instance().playMusic(music.name);
    } else {
        TraceLog(LOG_WARNING, "Failed to load BGM!");
    }
}

} // namespace

// An empty texture only when the file is absent and the store does not hold the name; a name
// already held goes to the store even without bytes.
Texture2D loadAssetTexture(const char* name, Upload upload) {
    const AssetFile file = assetFile(name);
    if (file.bytes == nullptr && !TextureStore::instance().holds(name)) {
        return Texture2D{};
    }
    return TextureStore::instance().load(name, file.bytes, file.length, upload);
}

void loadAssetSound(const char* name) {
    const AssetFile file = assetFile(name);
    if (file.bytes != nullptr && pastFirstInput()) {
        AudioManager::instance().loadSound(name, file.bytes, file.length);
    }
}

bool loadAssetMusic(const char* name, const char* introFile, const char* loopFile) {
    const AssetFile intro = assetFile(introFile);
    const AssetFile loop = assetFile(loopFile);
    if (intro.bytes == nullptr || loop.bytes == nullptr || !pastFirstInput()) {
        return false;
    }
    return AudioManager::instance().loadMusic(name, intro.bytes, intro.length, loop.bytes,
                                              loop.length);
}

// The earlier wait is cleared first, so at most one music waits and a newer request replaces it.
void startSceneMusic(const char* name, const char* introFile, const char* loopFile) {
    const SceneMusic music{name, introFile, loopFile};
    waitingMusic = {};
    if (musicHere(music)) {
        playNow(music);
    } else {
        waitingMusic = music;
    }
}

// An empty name means nothing waits. The wait is cleared after one attempt, so a music that fails
// to load is logged once, not every frame.
void startArrivedMusic() {
    if (!waitingMusic.name.empty() && musicHere(waitingMusic)) {
        playNow(waitingMusic);
        waitingMusic = {};
    }
}

// Clearing the wait keeps a music whose files arrive later from starting after its scene.
void stopSceneMusic() {
    waitingMusic = {};
    AudioManager::instance().stopMusic();
}
