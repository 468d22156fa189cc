// The raylib functions the game calls, as the headless tests see them.
#include "stand_in.h"

#include <rlgl.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>

namespace {

// The values a fresh State starts from; reset puts every one of them back, since it assigns a new
// State.
constexpr float kDefaultFrameTime = 1.0f / 60.0f;
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 700;
// A fixed seed, so random values that no test queued come out the same on every run and again
// after each reset, which rebuilds the engine from this seed.
constexpr unsigned kRandomSeed = 20261209u;
// Turns a music stream's frame count into its length in seconds: 88200 frames give 2.0.
constexpr float kOggRate = 44100.0f;
// Leaves the unfocused span unset. With both ends at -1, IsWindowFocused holds on every frame from
// 0 on.
constexpr int kNoFrame = -1;

// A key, or a mouse button when kept in mouseHeld, that is down on each frame from from through
// to, with both ends included.
struct HeldKey {
    int key;
    int from;
    int to;
};

// A pad present from frame from up to but not including until, unlike the inclusive ends of the
// other spans. unplugGamepad can only lower until.
struct PadSpan {
    int slot;
    int from;
    int until;
};

// A pad button down over an inclusive span of frames. It reads as down only while its slot is also
// plugged.
struct PadButton {
    int slot;
    int button;
    int from;
    int to;
};

// An axis held at value over an inclusive span of frames. Where two spans for the same slot and
// axis overlap, the one scripted first is the one read.
struct AxisSpan {
    int slot;
    int axis;
    float value;
    int from;
    int to;
};

// The pointer jumps to `to` at frame at and stays there until a later move.
struct MouseMove {
    Vector2 to;
    int at;
};

// One finger: points[i] is where it rests on frame from + i, and it is lifted after the last
// point.
struct TouchPath {
    std::vector<Vector2> points;
    int from;
};

// Play state for one music stream, found by its id. Unloading clears loaded but keeps the entry,
// so liveMusicStreams and IsMusicValid can tell it apart from a live stream.
struct MusicState {
    float length = 0.0f;
    float position = 0.0f;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool playing = false;
    bool loaded = true;
};

struct State {
    int frame = 0;
    double time = 0.0;
    float frameTime = kDefaultFrameTime;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    int closeAt = -1;
    int unfocusedFrom = kNoFrame;
    int unfocusedTo = kNoFrame;
    // Frame number to the keys pressed on that frame. These are sets, so pressing the same key
    // twice in one frame counts as one press.
    std::map<int, std::set<int>> pressed;
    std::map<int, std::set<int>> repeated;
    std::vector<HeldKey> held;
    std::vector<PadSpan> padsPlugged;
    std::vector<PadButton> padHeld;
    std::vector<AxisSpan> padAxes;
    std::vector<MouseMove> mouseMoves;
    std::vector<HeldKey> mouseHeld;
    std::vector<TouchPath> touches;
    // Values handed out by GetRandomValue before the engine is asked, oldest first.
    std::vector<int> randomQueue;
    std::vector<standin::RandomRequest> randomRequests;
    std::mt19937 rng{kRandomSeed};

    bool failImages = false;
    bool failTextures = false;
    // The number of upcoming music loads that fail, not an on/off switch.
    int failMusic = 0;
    bool failWaves = false;
    bool failSounds = false;

    std::vector<standin::Call> calls;
    std::vector<standin::LogLine> logs;

    // Both counters start at 1, so id 0 is left to mean a failed load. Sounds and music draw from
    // the same audio counter, so their ids never clash.
    unsigned nextTextureId = 1;
    unsigned nextAudioId = 1;
    std::map<unsigned, MusicState> musics;
    std::set<unsigned> sounds;
    // Images decoded and not yet unloaded, as liveImages reports.
    int images = 0;
    bool audioOpen = false;
};

// A function-local static, built on first use. reset replaces its contents rather than the object,
// so references taken earlier stay valid.
State& state() {
    static State s;
    return s;
}

// Appends one entry to the call log. A null text is stored as an empty string, and handle links
// the entry to a texture, sound or music id.
void record(const char* fn, std::vector<float> num = {}, Color color = {}, const char* text = "",
            unsigned handle = 0) {
    state().calls.push_back({fn, text ? text : "", std::move(num), color, handle});
}

// False for null data or for data shorter than magic. The magic's length comes from strlen, so it
// has to be free of zero bytes.
bool startsWith(const unsigned char* data, int size, const char* magic) {
    const int n = static_cast<int>(std::strlen(magic));
    return data != nullptr && size >= n && std::memcmp(data, magic, n) == 0;
}

// Reads four bytes most significant first: the bytes 00 00 03 84 give 900.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The granule position of the last Ogg page: the stream's length in frames.
std::uint64_t lastGranule(const unsigned char* data, int size) {
    // Scans backward for the last page capture pattern. Starting at size - 27 leaves room for a
    // whole page header, so every read below stays in bounds.
    for (int i = size - 27; i >= 0; --i) {
        if (std::memcmp(data + i, "OggS", 4) == 0) {
            std::uint64_t g = 0;
            for (int b = 7; b >= 0; --b) {
                // The granule position is the 8 bytes from offset 6, least significant first, so
                // the loop starts from the top byte and shifts each one down.
                g = (g << 8) | data[i + 6 + b];
            }
            return g;
        }
    }
    // Data with no page header found gives a length of 0.
    return 0;
}

// Encodes an id as a pointer-sized value that idOf turns back: id 3 becomes 48 and then 3 again. A
// null pointer decodes to 0, the failed-load id.
void* fakePointer(unsigned id) {
    return reinterpret_cast<void*>(std::uintptr_t{id} * 16u);
}

unsigned idOf(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) / 16u);
}

// Returns null for an id that was never loaded, including 0 from a failed load. Unloaded streams
// are still found here.
MusicState* musicState(Music music) {
    auto it = state().musics.find(idOf(music.ctxData));
    return it == state().musics.end() ? nullptr : &it->second;
}

// The fingers down in this frame, in the order they were scripted.
std::vector<Vector2> touchesNow() {
    std::vector<Vector2> out;
    for (const TouchPath& path : state().touches) {
        // The index of this frame within the path. It is negative before the finger lands and past
        // the end once it has lifted.
        const int i = state().frame - path.from;
        if (i >= 0 && i < static_cast<int>(path.points.size())) {
            out.push_back(path.points[static_cast<std::size_t>(i)]);
        }
    }
    return out;
}

} // namespace

namespace standin {

// Clears scripted input, the call log, the fail switches and the counters, and restarts ids at 1.
void reset() {
    state() = State{};
}

int frame() {
    return state().frame;
}

// The clock moves by the frame time in force now, so a later setFrameTime changes only the steps
// that follow it.
void nextFrame() {
    state().frame += 1;
    state().time += state().frameTime;
}

// nextFrame runs after each step, on top of any frame that an EndDrawing inside step already adds.
void runFrames(int n, void (*step)()) {
    for (int i = 0; i < n; ++i) {
        step();
        nextFrame();
    }
}

// Stored against one frame, so IsKeyPressed is true on that frame only.
void press(int key, int atFrame) {
    state().pressed[atFrame].insert(key);
}
void pressNow(int key) {
    press(key, state().frame);
}
void repeat(int key, int atFrame) {
    state().repeated[atFrame].insert(key);
}
void hold(int key, int fromFrame, int toFrame) {
    state().held.push_back({key, fromFrame, toFrame});
}
void closeWindowAt(int atFrame) {
    state().closeAt = atFrame;
}
void unfocusWindow(int fromFrame, int toFrame) {
    state().unfocusedFrom = fromFrame;
    state().unfocusedTo = toFrame;
}
void plugGamepad(int slot, int fromFrame, int untilFrame) {
    state().padsPlugged.push_back({slot, fromFrame, untilFrame});
}
// Shortens every span of this slot that is still open at atFrame, so the pad is gone from atFrame
// on. Spans that already ended stay as they were.
void unplugGamepad(int slot, int atFrame) {
    for (PadSpan& span : state().padsPlugged) {
        if (span.slot == slot && span.until > atFrame) {
            span.until = atFrame;
        }
    }
}
void padHold(int slot, int button, int fromFrame, int toFrame) {
    state().padHeld.push_back({slot, button, fromFrame, toFrame});
}
// A hold that starts and ends on the same frame, so the button is down for exactly one frame.
void padPress(int slot, int button, int atFrame) {
    padHold(slot, button, atFrame, atFrame);
}
void padAxis(int slot, int axis, float value, int fromFrame, int toFrame) {
    state().padAxes.push_back({slot, axis, value, fromFrame, toFrame});
}
void moveMouse(Vector2 to, int atFrame) {
    state().mouseMoves.push_back({to, atFrame});
}
void mouseHold(int button, int fromFrame, int toFrame) {
    state().mouseHeld.push_back({button, fromFrame, toFrame});
}
void touchPath(const std::vector<Vector2>& path, int fromFrame) {
    state().touches.push_back({path, fromFrame});
}
void setFrameTime(float seconds) {
    state().frameTime = seconds;
}
void setTime(double seconds) {
    state().time = seconds;
}

void setScreenSize(int width, int height) {
    state().width = width;
    state().height = height;
}

// Appends to any values still queued, so two calls add up rather than replace each other.
void queueRandom(const std::vector<int>& values) {
    auto& q = state().randomQueue;
    q.insert(q.end(), values.begin(), values.end());
}

const std::vector<RandomRequest>& randomRequests() {
    return state().randomRequests;
}

void failImageDecodes(bool fail) {
    state().failImages = fail;
}
void failTextureUploads(bool fail) {
    state().failTextures = fail;
}
// With a count of 2, the next two music loads fail and the third succeeds.
void failMusicDecodes(int count) {
    state().failMusic = count;
}
void failWaveDecodes(bool fail) {
    state().failWaves = fail;
}
void failSoundUploads(bool fail) {
    state().failSounds = fail;
}

const std::vector<Call>& calls() {
    return state().calls;
}

// Returns copies, in the order the calls were made, so clearCalls afterward leaves the result
// intact.
std::vector<Call> callsNamed(const std::string& fn) {
    std::vector<Call> out;
    std::copy_if(state().calls.begin(), state().calls.end(), std::back_inserter(out),
                 [&](const Call& c) { return c.fn == fn; });
    return out;
}

int countCalls(const std::string& fn) {
    return static_cast<int>(callsNamed(fn).size());
}
void clearCalls() {
    state().calls.clear();
}
const std::vector<LogLine>& logLines() {
    return state().logs;
}

unsigned int soundId(Sound sound) {
    return idOf(sound.stream.buffer);
}
unsigned int musicId(Music music) {
    return idOf(music.ctxData);
}

bool musicPlaying(Music music) {
    const MusicState* m = musicState(music);
    return m != nullptr && m->playing;
}

float musicPitch(Music music) {
    const MusicState* m = musicState(music);
    return m == nullptr ? 0.0f : m->pitch;
}

// Counts only streams not yet unloaded, since unloaded entries stay in the map.
int liveMusicStreams() {
    return static_cast<int>(std::count_if(state().musics.begin(), state().musics.end(),
                                          [](const auto& kv) { return kv.second.loaded; }));
}

int liveSounds() {
    return static_cast<int>(state().sounds.size());
}
int liveImages() {
    return state().images;
}
bool audioDeviceOpen() {
    return state().audioOpen;
}

// The width counts bytes, so a UTF-8 character of two bytes counts as two. "ABC" at size 20 with
// spacing 2 gives 3 * 10 + 2 * 2 = 34.
Vector2 measure(const char* text, float fontSize, float spacing) {
    const float n = static_cast<float>(std::strlen(text));
    if (n == 0.0f) {
        return {0.0f, fontSize};
    }
    return {n * fontSize * 0.5f + (n - 1.0f) * spacing, fontSize};
}

} // namespace standin

// ---------------------------------------------------------------------------------
// raylib, as declared by raylib.h
// ---------------------------------------------------------------------------------
extern "C" {

void SetConfigFlags(unsigned int flags) {
    record("SetConfigFlags", {static_cast<float>(flags)});
}

// Sets the size that GetScreenWidth and GetRenderWidth report, as well as logging the call.
void InitWindow(int width, int height, const char* title) {
    state().width = width;
    state().height = height;
    record("InitWindow", {static_cast<float>(width), static_cast<float>(height)}, {}, title);
}

void CloseWindow(void) {
    record("CloseWindow");
}

bool WindowShouldClose(void) {
    record("WindowShouldClose");
    // Never true while closeAt is -1. Once set, it is true on that frame and every frame after it.
    return state().closeAt >= 0 && state().frame >= state().closeAt;
}

void SetWindowIcon(Image image) {
    record("SetWindowIcon", {static_cast<float>(image.width), static_cast<float>(image.height),
                             static_cast<float>(image.format)});
}

void SetExitKey(int key) {
    record("SetExitKey", {static_cast<float>(key)});
}
void SetTargetFPS(int fps) {
    record("SetTargetFPS", {static_cast<float>(fps)});
}
int GetScreenWidth(void) {
    return state().width;
}
int GetScreenHeight(void) {
    return state().height;
}
// No scaled desktop here: the drawing buffer has the window's own size.
int GetRenderWidth(void) {
    return state().width;
}
int GetRenderHeight(void) {
    return state().height;
}
void SetWindowMinSize(int width, int height) {
    record("SetWindowMinSize", {static_cast<float>(width), static_cast<float>(height)});
}
void ToggleBorderlessWindowed(void) {
    record("ToggleBorderlessWindowed");
}
bool IsWindowFocused(void) {
    // The window is unfocused over the inclusive span from unfocusedFrom to unfocusedTo.
    return state().frame < state().unfocusedFrom || state().frame > state().unfocusedTo;
}
void PollInputEvents(void) {
    record("PollInputEvents");
}
bool IsWindowMinimized(void) {
    return false;
}
// rlgl: the frame's view onto the game's picture.
void rlViewport(int x, int y, int width, int height) {
    // Only the viewport and the ortho bounds are logged. Matrix mode and identity do nothing here.
    record("rlViewport", {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height)});
}
void rlMatrixMode(int) {}
void rlLoadIdentity(void) {}
void rlOrtho(double left, double right, double bottom, double top, double, double) {
    record("rlOrtho", {static_cast<float>(left), static_cast<float>(right),
                       static_cast<float>(bottom), static_cast<float>(top)});
}
float GetFrameTime(void) {
    return state().frameTime;
}
double GetTime(void) {
    return state().time;
}

bool IsKeyPressed(int key) {
    // Looks only at this frame's entry, so a press never carries over to the next frame.
    auto it = state().pressed.find(state().frame);
    return it != state().pressed.end() && it->second.count(key) > 0;
}

// The first of the frame's presses, as raylib's queue gives them one a call.
int GetKeyPressed(void) {
    auto it = state().pressed.find(state().frame);
    // A std::set keeps its keys in order, so this is the lowest key code pressed this frame, and
    // every call within the frame returns that same key.
    return it == state().pressed.end() || it->second.empty() ? KEY_NULL : *it->second.begin();
}

bool IsKeyPressedRepeat(int key) {
    auto it = state().repeated.find(state().frame);
    return it != state().repeated.end() && it->second.count(key) > 0;
}

// True if any scripted hold of this key covers the current frame.
bool IsKeyDown(int key) {
    const int f = state().frame;
    return std::any_of(state().held.begin(), state().held.end(),
                       [&](const HeldKey& h) { return h.key == key && f >= h.from && f <= h.to; });
}

// The until end is excluded: a pad plugged over frames 0 to 5 is missing on frame 5.
bool IsGamepadAvailable(int gamepad) {
    const int f = state().frame;
    return std::any_of(
        state().padsPlugged.begin(), state().padsPlugged.end(),
        [&](const PadSpan& p) { return p.slot == gamepad && f >= p.from && f < p.until; });
}

bool IsGamepadButtonDown(int gamepad, int button) {
    const int f = state().frame;
    // Buttons held on a slot that is not plugged read as up.
    return IsGamepadAvailable(gamepad) &&
           std::any_of(state().padHeld.begin(), state().padHeld.end(), [&](const PadButton& h) {
               return h.slot == gamepad && h.button == button && f >= h.from && f <= h.to;
           });
}

float GetGamepadAxisMovement(int gamepad, int axis) {
    const int f = state().frame;
    if (!IsGamepadAvailable(gamepad)) {
        return 0.0f;
    }
    // Returns the first matching span in scripted order, and 0 when no span covers this frame.
    for (const AxisSpan& span : state().padAxes) {
        if (span.slot == gamepad && span.axis == axis && f >= span.from && f <= span.to) {
            return span.value;
        }
    }
    return 0.0f;
}

Vector2 GetMousePosition(void) {
    Vector2 at{0.0f, 0.0f};
    int latest = -1;
    for (const MouseMove& move : state().mouseMoves) {
        // Takes the latest move at or before now. Using >= lets a move scripted later for the same
        // frame win. Before any move the pointer is at (0, 0).
        if (move.at <= state().frame && move.at >= latest) {
            at = move.to;
            latest = move.at;
        }
    }
    return at;
}

bool IsMouseButtonDown(int button) {
    const int f = state().frame;
    return std::any_of(state().mouseHeld.begin(), state().mouseHeld.end(), [&](const HeldKey& h) {
        return h.key == button && f >= h.from && f <= h.to;
    });
}

bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    // The left and top edges are inside, the right and bottom edges outside: for x = 10 and width
    // 20, x = 10 hits and x = 30 misses.
    return point.x >= rec.x && point.x < rec.x + rec.width && point.y >= rec.y &&
           point.y < rec.y + rec.height;
}

int GetTouchPointCount(void) {
    return static_cast<int>(touchesNow().size());
}

Vector2 GetTouchPosition(int index) {
    const std::vector<Vector2> points = touchesNow();
    if (index < 0 || index >= static_cast<int>(points.size())) {
        // An index outside the fingers down now gives (-1, -1).
        return Vector2{-1.0f, -1.0f};
    }
    return points[static_cast<std::size_t>(index)];
}

int GetRandomValue(int min, int max) {
    State& s = state();
    int value;
    // A queued value is returned as it stands, even when it lies outside min and max.
    if (!s.randomQueue.empty()) {
        value = s.randomQueue.front();
        s.randomQueue.erase(s.randomQueue.begin());
    } else {
        // Reversed bounds are swapped, so a call with 6 and 0 draws from 0 to 6.
        const int lo = std::min(min, max);
        const int hi = std::max(min, max);
        value = std::uniform_int_distribution<int>(lo, hi)(s.rng);
    }
    // Each request is logged with what it returned, whether that value came from the queue or from
    // the engine.
    s.randomRequests.push_back({min, max, value});
    return value;
}

void TraceLog(int logLevel, const char* text, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, text);
    // Messages longer than the buffer are cut off, and the log keeps the cut text.
    std::vsnprintf(buffer, sizeof buffer, text, args);
    va_end(args);
    state().logs.push_back({logLevel, buffer});
}

void BeginDrawing(void) {
    record("BeginDrawing");
}

void EndDrawing(void) {
    record("EndDrawing");
    // Drawing's end is where time moves on: the frame counter and the clock both step here.
    standin::nextFrame();
}

void ClearBackground(Color color) {
    record("ClearBackground", {}, color);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    record("DrawRectangle",
           {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
            static_cast<float>(height)},
           color);
}

void DrawRectangleRec(Rectangle rec, Color color) {
    record("DrawRectangleRec", {rec.x, rec.y, rec.width, rec.height}, color);
}

void DrawRectangleLines(int posX, int posY, int width, int height, Color color) {
    record("DrawRectangleLines",
           {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
            static_cast<float>(height)},
           color);
}

void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color) {
    record("DrawRectangleLinesEx", {rec.x, rec.y, rec.width, rec.height, lineThick}, color);
}

void DrawLineEx(Vector2 startPos, Vector2 endPos, float thick, Color color) {
    record("DrawLineEx", {startPos.x, startPos.y, endPos.x, endPos.y, thick}, color);
}

void DrawCircleV(Vector2 center, float radius, Color color) {
    record("DrawCircleV", {center.x, center.y, radius}, color);
}

void DrawRing(Vector2 center, float innerRadius, float outerRadius, float startAngle,
              float endAngle, int segments, Color color) {
    record("DrawRing",
           {center.x, center.y, innerRadius, outerRadius, startAngle, endAngle,
            static_cast<float>(segments)},
           color);
}

void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                    float rotation, Color tint) {
    record("DrawTexturePro",
           {source.x, source.y, source.width, source.height, dest.x, dest.y, dest.width,
            dest.height, origin.x, origin.y, rotation},
           tint, "", texture.id);
}

Color Fade(Color color, float alpha) {
    // Alpha is clamped first, so 1.5 gives 255, and 0.5 gives 127 because 127.5 is truncated.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    return Color{color.r, color.g, color.b, static_cast<unsigned char>(255.0f * alpha)};
}

Font GetFontDefault(void) {
    Font font{};
    // Fixed values only. Draws in this font log 999 as their handle, the font texture's id.
    font.baseSize = 10;
    font.glyphCount = 224;
    font.texture.id = 999;
    return font;
}

void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    record("DrawText",
           {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(fontSize)},
           color, text);
}

void DrawTextPro(Font font, const char* text, Vector2 position, Vector2 origin, float rotation,
                 float fontSize, float spacing, Color tint) {
    record("DrawTextPro", {position.x, position.y, origin.x, origin.y, rotation, fontSize, spacing},
           tint, text, font.texture.id);
}

int MeasureText(const char* text, int fontSize) {
    // Spacing is a tenth of the font size, but at least 1, so size 5 still spaces letters by 1.
    const float spacing = static_cast<float>(std::max(fontSize / 10, 1));
    return static_cast<int>(standin::measure(text, static_cast<float>(fontSize), spacing).x);
}

Vector2 MeasureTextEx(Font, const char* text, float fontSize, float spacing) {
    const Vector2 m = standin::measure(text, fontSize, spacing);
    record("MeasureTextEx", {fontSize, spacing, m.x, m.y}, {}, text);
    return m;
}

const char* TextFormat(const char* text, ...) {
    // Four rotating buffers let up to four results be in use at once. The fifth call overwrites
    // the first.
    static char buffers[4][1024];
    static int index = 0;
    char* out = buffers[index];
    index = (index + 1) % 4;
    va_list args;
    va_start(args, text);
    std::vsnprintf(out, 1024, text, args);
    va_end(args);
    return out;
}

Image LoadImageFromMemory(const char* fileType, const unsigned char* fileData, int dataSize) {
    // Logged before the checks, so failed decodes also appear in the call log.
    record("LoadImageFromMemory", {static_cast<float>(dataSize)}, {}, fileType);
    Image image{};
    // A failure returns an image with null data, which LoadTextureFromImage then turns into
    // texture id 0.
    if (state().failImages || !startsWith(fileData, dataSize, "\x89PNG\r\n\x1a\n") ||
        dataSize < 24) {
        return image;
    }
    // Width and height are the two big-endian words at offsets 16 and 20, inside the PNG header
    // chunk.
    image.width = static_cast<int>(bigEndian32(fileData + 16));
    image.height = static_cast<int>(bigEndian32(fileData + 20));
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    // Room for every pixel, as raylib's, for code that touches them; never read.
    image.data = std::calloc(static_cast<std::size_t>(image.width) * image.height, 4);
    // Counted only on success, matching UnloadImage, which only subtracts for images that have
    // data.
    state().images += 1;
    return image;
}

void UnloadImage(Image image) {
    record("UnloadImage");
    // An image with null data, such as a failed decode, is logged but leaves the count alone.
    if (image.data != nullptr) {
        std::free(image.data);
        state().images -= 1;
    }
}

Texture2D LoadTextureFromImage(Image image) {
    Texture2D texture{};
    // A texture is made only from an image with data, and only while uploads are not set to fail.
    // Otherwise its id stays 0.
    if (!state().failTextures && image.data != nullptr) {
        texture.id = state().nextTextureId++;
        texture.width = image.width;
        texture.height = image.height;
        texture.mipmaps = 1;
        texture.format = image.format;
    }
    // Logged after the id is set, so the entry carries the new texture's id, or 0 on failure.
    record("LoadTextureFromImage", {}, {}, "", texture.id);
    return texture;
}

void SetTextureFilter(Texture2D texture, int filter) {
    record("SetTextureFilter", {static_cast<float>(filter)}, {}, "", texture.id);
}

void UnloadTexture(Texture2D texture) {
    // Only logged, with no count of live textures. Tests check these calls against the load
    // entries.
    record("UnloadTexture", {}, {}, "", texture.id);
}

void InitAudioDevice(void) {
    state().audioOpen = true;
    record("InitAudioDevice");
}

void CloseAudioDevice(void) {
    state().audioOpen = false;
    record("CloseAudioDevice");
}

Wave LoadWaveFromMemory(const char* fileType, const unsigned char* fileData, int dataSize) {
    record("LoadWaveFromMemory", {static_cast<float>(dataSize)}, {}, fileType);
    Wave wave{};
    // failWaves stays on until it is turned off, unlike the music counter.
    if (state().failWaves || !startsWith(fileData, dataSize, "OggS")) {
        return wave;
    }
    // The frame count is the last page's granule position. The rate, sample size and channels are
    // fixed values, not read from the data.
    wave.frameCount = static_cast<unsigned>(lastGranule(fileData, dataSize));
    wave.sampleRate = 44100;
    wave.sampleSize = 16;
    wave.channels = 2;
    // A single byte, so the wave counts as decoded in LoadSoundFromWave and UnloadWave has
    // something to free.
    wave.data = std::malloc(1);
    return wave;
}

void UnloadWave(Wave wave) {
    record("UnloadWave");
    std::free(wave.data);
}

Sound LoadSoundFromWave(Wave wave) {
    Sound sound{};
    // A failed wave decode, meaning null data, gives a sound with id 0, just as a failed upload
    // does.
    if (!state().failSounds && wave.data != nullptr) {
        const unsigned id = state().nextAudioId++;
        sound.stream.buffer = static_cast<rAudioBuffer*>(fakePointer(id));
        sound.stream.sampleRate = wave.sampleRate;
        sound.stream.sampleSize = wave.sampleSize;
        sound.stream.channels = wave.channels;
        sound.frameCount = wave.frameCount;
        state().sounds.insert(id);
    }
    record("LoadSoundFromWave", {}, {}, "", standin::soundId(sound));
    return sound;
}

void UnloadSound(Sound sound) {
    // Erasing id 0, or an id that was already unloaded, changes nothing.
    state().sounds.erase(standin::soundId(sound));
    record("UnloadSound", {}, {}, "", standin::soundId(sound));
}

void SetSoundVolume(Sound sound, float volume) {
    record("SetSoundVolume", {volume}, {}, "", standin::soundId(sound));
}

void PlaySound(Sound sound) {
    record("PlaySound", {}, {}, "", standin::soundId(sound));
}

Music LoadMusicStreamFromMemory(const char* fileType, const unsigned char* data, int dataSize) {
    Music music{};
    State& s = state();
    // Failure is decided before the counter drops, so with a count of 1 this load fails and the
    // next one does not.
    const bool fail = s.failMusic > 0 || !startsWith(data, dataSize, "OggS");
    if (s.failMusic > 0) {
        s.failMusic -= 1;
    }
    if (!fail) {
        const unsigned id = s.nextAudioId++;
        music.ctxData = fakePointer(id);
        music.stream.buffer = static_cast<rAudioBuffer*>(fakePointer(id));
        music.stream.sampleRate = 44100;
        music.stream.sampleSize = 16;
        music.stream.channels = 2;
        // The frame count is read straight from the data, so the loaded length matches the file's
        // last granule.
        music.frameCount = static_cast<unsigned>(lastGranule(data, dataSize));
        music.looping = true;
        MusicState m;
        // A stream whose last granule is 88200 gets a length of 2.0 seconds.
        m.length = static_cast<float>(music.frameCount) / kOggRate;
        s.musics[id] = m;
    }
    record("LoadMusicStreamFromMemory", {static_cast<float>(dataSize)}, {}, fileType,
           standin::musicId(music));
    return music;
}

bool IsMusicValid(Music music) {
    const MusicState* m = musicState(music);
    return m != nullptr && m->loaded;
}

void UnloadMusicStream(Music music) {
    // A stream that was never loaded finds no state and is only logged.
    if (MusicState* m = musicState(music)) {
        m->loaded = false;
        m->playing = false;
    }
    record("UnloadMusicStream", {}, {}, "", standin::musicId(music));
}

void PlayMusicStream(Music music) {
    // Play resumes from the current position. Stop has already put that back to 0.
    if (MusicState* m = musicState(music)) {
        m->playing = true;
    }
    record("PlayMusicStream", {}, {}, "", standin::musicId(music));
}

void StopMusicStream(Music music) {
    if (MusicState* m = musicState(music)) {
        m->playing = false;
        m->position = 0.0f;
    }
    record("StopMusicStream", {}, {}, "", standin::musicId(music));
}

// A stream that is not refilled does not advance: position moves by one frame of
// audio at each update, and a stream that does not loop stops at its end with its
// played time back at 0, as raylib's does.
void UpdateMusicStream(Music music) {
    record("UpdateMusicStream", {}, {}, "", standin::musicId(music));
    MusicState* m = musicState(music);
    if (m == nullptr || !m->playing) {
        return;
    }
    // For example, with length 2.0, position 1.99, frame time 1/60 and pitch 1, position becomes
    // about 2.007. A looping stream then wraps to about 0.007.
    m->position += state().frameTime * m->pitch;
    if (m->position >= m->length) {
        // looping is read from the Music passed in, not from stored state. A length of 0 stops the
        // stream instead of wrapping, which keeps fmod away from a zero divisor.
        if (music.looping && m->length > 0.0f) {
            m->position = std::fmod(m->position, m->length);
        } else {
            m->playing = false;
            m->position = 0.0f;
        }
    }
}

float GetMusicTimePlayed(Music music) {
    const MusicState* m = musicState(music);
    // The position stays readable after a stream stops on its own, and at that point it is 0.
    return m == nullptr ? 0.0f : m->position;
}

void SetMusicVolume(Music music, float volume) {
    if (MusicState* m = musicState(music)) {
        m->volume = volume;
    }
    record("SetMusicVolume", {volume}, {}, "", standin::musicId(music));
}

void SetMusicPitch(Music music, float pitch) {
    if (MusicState* m = musicState(music)) {
        m->pitch = pitch;
    }
    record("SetMusicPitch", {pitch}, {}, "", standin::musicId(music));
}

} // extern "C"
