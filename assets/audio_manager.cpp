// The audio manager: sounds and musics loaded once per name, the intro handed over
// to its loop when it has played out, and everything released at shutdown.
#include "assets/audio_manager.h"

#include <algorithm>

namespace {

constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 2.0f;
// A non-looping stream that has played out reads 0 again; a fall of more than
// this many seconds between two updates means the intro has ended.
constexpr float kIntroEndedFallBack = 1.0f;

} // namespace

// One manager for the whole run, built on the first call and shared by every caller.
AudioManager& AudioManager::instance() {
    static AudioManager manager;
    return manager;
}

// Opens the device and always reports success; `deviceOpen` records that it is open until
// shutdown().
bool AudioManager::init() {
    InitAudioDevice();
    deviceOpen = true;
    return true;
}

// Either both streams are kept or neither is, so an entry never has only half a music.
bool AudioManager::loadMusic(const std::string& name, const unsigned char* introBytes,
                             int introLength, const unsigned char* loopBytes, int loopLength) {
    if (introBytes == nullptr || loopBytes == nullptr || introLength <= 0 || loopLength <= 0) {
        return false;
    }
    if (holdsMusic(name)) {
        return true; // the stored one stays: decoding it again would only be thrown away
    }
    MusicEntry entry;
    entry.intro = LoadMusicStreamFromMemory(".ogg", introBytes, introLength);
    entry.loop = LoadMusicStreamFromMemory(".ogg", loopBytes, loopLength);
    // The intro must not loop: its played time has to fall back to 0 when it ends, which is what
    // refill() watches for.
    entry.intro.looping = false;
    entry.loop.looping = true;

    const bool introValid = IsMusicValid(entry.intro);
    const bool loopValid = IsMusicValid(entry.loop);
    if (introValid && loopValid) {
        musics.emplace(name, entry);
        return true;
    }
    // A half-valid pair is released here, so a failed load holds no stream.
    if (introValid) {
        UnloadMusicStream(entry.intro);
    }
    if (loopValid) {
        UnloadMusicStream(entry.loop);
    }
    return false;
}

bool AudioManager::loadSound(const std::string& name, const unsigned char* bytes, int length) {
    if (bytes == nullptr || length <= 0) {
        return false;
    }
    if (holdsSound(name)) {
        return true; // the stored one stays; it may be playing right now
    }
    // The wave is only a step towards the Sound and is freed right after, whether or not the Sound
    // is made.
    Wave wave = LoadWaveFromMemory(".ogg", bytes, length);
    if (wave.data == nullptr) {
        return false;
    }
    Sound sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    if (sound.stream.buffer == nullptr) {
        return false;
    }
    sounds.emplace(name, sound);
    return true;
}

bool AudioManager::holdsMusic(const std::string& name) const {
    return musics.count(name) > 0;
}

bool AudioManager::holdsSound(const std::string& name) const {
    return sounds.count(name) > 0;
}

// An unknown name leaves the current music playing; otherwise both streams of the previous music
// stop, since either one may be the one sounding.
void AudioManager::playMusic(const std::string& name) {
    auto it = musics.find(name);
    if (it == musics.end()) {
        return;
    }
    if (currentMusic != nullptr) {
        StopMusicStream(currentMusic->intro);
        StopMusicStream(currentMusic->loop);
    }
    currentMusic = &it->second;
    currentMusic->inLoop = false;
    // Starts the fall test afresh, so a time left over from the last music cannot trigger an
    // immediate hand-over.
    lastIntroTime = 0.0f;
    PlayMusicStream(currentMusic->intro);
}

void AudioManager::playSound(const std::string& name, float volume) {
    auto it = sounds.find(name);
    if (it == sounds.end()) {
        return;
    }
    // The call's volume is scaled by the manager's volume: 0.5 with soundVolume 0.8 plays at 0.4.
    SetSoundVolume(it->second, volume * soundVolume);
    PlaySound(it->second);
}

void AudioManager::setMusicPitch(float pitch) {
    // Clamped to 0.5–2.0 even with no music playing, and applied only to the stream sounding now
    // (intro or loop).
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (currentMusic == nullptr) {
        return;
    }
    SetMusicPitch(currentMusic->inLoop ? currentMusic->loop : currentMusic->intro, pitch);
}

void AudioManager::stopMusic() {
    if (currentMusic == nullptr) {
        return;
    }
    StopMusicStream(currentMusic->intro);
    StopMusicStream(currentMusic->loop);
    currentMusic = nullptr;
    lastIntroTime = 0.0f;
}

void AudioManager::update(float) {
    // Marks this frame as refilled, so refillBetweenFrames() keeps the music going and leaves a
    // paused game silent.
    refilledThisFrame = true;
    refill();
}

void AudioManager::beginFrame() {
    refilledThisFrame = false;
}

void AudioManager::refillBetweenFrames() {
    if (refilledThisFrame) {
        refill();
    }
}

void AudioManager::refill() {
    if (currentMusic == nullptr) {
        return;
    }
    if (currentMusic->inLoop) {
        SetMusicVolume(currentMusic->loop, 1.0f);
        UpdateMusicStream(currentMusic->loop);
        return;
    }
    SetMusicVolume(currentMusic->intro, 1.0f);
    UpdateMusicStream(currentMusic->intro);
    const float played = GetMusicTimePlayed(currentMusic->intro);
    // A played-out intro reads near 0 again: last 41.8 s, now 0.0 s, and 41.8 > 0.0 + 1.0, so the
    // loop takes over. Smaller dips do not trigger the hand-over.
    if (lastIntroTime > played + kIntroEndedFallBack) {
        StopMusicStream(currentMusic->intro);
        currentMusic->inLoop = true;
        PlayMusicStream(currentMusic->loop);
    }
    lastIntroTime = played;
}

void AudioManager::shutdown() {
    for (const auto& [name, sound] : sounds) {
        UnloadSound(sound);
    }
    sounds.clear();
    for (const auto& [name, entry] : musics) {
        UnloadMusicStream(entry.intro);
        UnloadMusicStream(entry.loop);
    }
    musics.clear();
    // Cleared before the maps' entries are gone, so no pointer into `musics` outlives them.
    currentMusic = nullptr;
    CloseAudioDevice();
    deviceOpen = false;
}
