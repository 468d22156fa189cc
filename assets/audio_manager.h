// The audio manager: the audio device, every sound effect and every music, all
// addressed by asset name. A music is an intro played once and a loop that
// repeats after it; the hand-over is made by watching the intro's played time.
#pragma once

#include <raylib.h>

#include <string>
#include <unordered_map>

struct MusicEntry {
    Music intro{};
    Music loop{};
    bool inLoop = false;
};

struct AudioManager {
    std::unordered_map<std::string, Sound> sounds;
    // Entries stay where they are when the map grows, so `currentMusic` may
    // point into it; nothing is removed before shutdown.
    std::unordered_map<std::string, MusicEntry> musics;
    MusicEntry* currentMusic = nullptr;
    float soundVolume = 1.0f;
    float lastIntroTime = 0.0f;
    // Whether a scene's update step refilled the music in this frame.
    bool refilledThisFrame = false;
    bool deviceOpen = false; // from init() to shutdown()

    static AudioManager& instance();

    bool init();
    bool loadMusic(const std::string& name, const unsigned char* introBytes, int introLength,
                   const unsigned char* loopBytes, int loopLength);
    bool loadSound(const std::string& name, const unsigned char* bytes, int length);
    bool holdsMusic(const std::string& name) const;
    bool holdsSound(const std::string& name) const;
    void playMusic(const std::string& name);
    void playSound(const std::string& name, float volume);
    void setMusicPitch(float pitch);
    void stopMusic();
    // The music's refill and the hand-over from intro to loop, once a frame from
    // the update step of a scene whose music plays.
    void update(float frameTime);
    // Once a frame, before the scenes' update steps.
    void beginFrame();
    // Between two frames far apart: the music refilled again if this frame's
    // update step refilled it, so a music that plays plays on and one that waits
    // (the game's, paused) stays silent.
    void refillBetweenFrames();
    void shutdown();

private:
    void refill();
};
