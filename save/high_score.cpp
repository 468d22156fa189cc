// Reading, merging and safely rewriting the high-score file.
#include "save/high_score.h"

#include "save/browser_storage.h"
#include "save/file_replace.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char* const kFileName = "kolvex.sav";
constexpr std::size_t kLineCount = 5;
// The file as written is a few dozen bytes, and only its first five lines
// count, so a bounded start of it is all that is ever read.
constexpr std::size_t kReadLimit = 64 * 1024;
// Without a lock, a save reads the file back while another save begun at the
// same moment may still replace it: three times, a tenth of a second apart.
constexpr int kLocklessChecks = 3;
constexpr int kSettleMilliseconds = 100;

std::vector<std::string> splitNonEmptyLines(const std::vector<unsigned char>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n') {
            line.push_back(static_cast<char>(bytes[i]));
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        line.clear();
    }
    return lines;
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An unsigned decimal of 32 bits: leading white space, an optional sign (minus
// negating modulo 2^32), digits up to the first non-digit. No digit at all, or a
// value beyond 32 bits, is no number.
std::optional<std::uint32_t> parseNumber(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i])) {
        ++i;
    }
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    if (i == line.size() || !isDigit(line[i])) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; i < line.size() && isDigit(line[i]); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(line[i] - '0');
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

std::uint16_t low16(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFFu);
}

// The start of a file read up to one byte past the limit: a file that goes on
// keeps its whole lines only, since a cut line is no line.
std::vector<unsigned char> wholeLines(std::vector<unsigned char> bytes) {
    if (bytes.size() > kReadLimit) {
        const auto lastLineFeed = std::find(bytes.rbegin() + 1, bytes.rend(), '\n');
        bytes.resize(static_cast<std::size_t>(bytes.rend() - lastLineFeed));
    }
    return bytes;
}

// A save of a newer format than ours may hold what this build cannot keep, so
// it is left as it is.
bool isNewerFormat(const std::vector<std::string>& lines) {
    if (lines.size() < 2 || lines[0] != HighScoreRecord{}.magic) {
        return false;
    }
    const std::optional<std::uint32_t> version = parseNumber(lines[1]);
    return version && *version > HighScoreRecord{}.version;
}

// A link may name any file; only an existing save of ours is replaced through
// it, so a stray or dangling link can never overwrite or create somebody's file.
bool isSave(const SaveTarget& target) {
    std::vector<unsigned char> bytes;
    if (!readTarget(target, kReadLimit, bytes)) {
        return false;
    }
    const std::vector<std::string> lines = splitNonEmptyLines(bytes);
    return !lines.empty() && lines[0] == HighScoreRecord{}.magic;
}

// Each result beside its stored best. Not debugging output: these three lines
// are part of what the game prints, and the unit, end-to-end and browser tests
// read them to follow a save. A closed output fails them quietly and the save
// goes on.
void traceGame(const HighScoreRecord& game, const HighScoreRecord& stored) {
    std::printf("%u | %u\n", game.bestScore, stored.bestScore);
    std::fflush(stdout);
    std::printf("%u | %u\n", static_cast<unsigned>(game.bestLines),
                static_cast<unsigned>(stored.bestLines));
    std::fflush(stdout);
    std::printf("%u | %u\n", static_cast<unsigned>(game.bestLevel),
                static_cast<unsigned>(stored.bestLevel));
    std::fflush(stdout);
}

HighScoreRecord higherOf(const HighScoreRecord& a, const HighScoreRecord& b) {
    HighScoreRecord higher;
    higher.bestScore = std::max(a.bestScore, b.bestScore);
    higher.bestLines = std::max(a.bestLines, b.bestLines);
    higher.bestLevel = std::max(a.bestLevel, b.bestLevel);
    return higher;
}

std::vector<std::string> linesOf(const HighScoreRecord& bests) {
    return {
        bests.magic,
        std::to_string(bests.version),
        std::to_string(bests.bestScore),
        std::to_string(bests.bestLines),
        std::to_string(bests.bestLevel),
    };
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

bool sameBytes(const std::vector<unsigned char>& bytes, const std::string& text) {
    return std::string(bytes.begin(), bytes.end()) == text;
}

// The start of the file at `path` as it is now: false when it exists but
// cannot be read.
bool readPrefix(const std::string& path, std::vector<unsigned char>& bytes) {
    SaveTarget target;
    const bool read = saveFileOps.locate(path, target) && readTarget(target, kReadLimit + 1, bytes);
    saveFileOps.release(target);
    bytes = read ? wholeLines(bytes) : std::vector<unsigned char>{};
    return read;
}

// The leftovers no running save can be writing. Each that holds a complete
// save, byte for byte as a save writes one, adds its bests; it and the litter
// (empty or malformed) are named in `spent`, to go once those bests are saved.
// One that cannot be read, or of a newer format, is left alone.
HighScoreRecord readLeftovers(const SaveTarget& target, std::vector<std::string>& spent) {
    HighScoreRecord found;
    for (const std::string& name : leftovers(target)) {
        std::vector<unsigned char> bytes;
        if (!readTarget(leftoverTarget(target, name), kReadLimit, bytes) ||
            isNewerFormat(splitNonEmptyLines(bytes))) {
            continue;
        }
        const HighScoreRecord held = parseHighScore(bytes);
        if (sameBytes(bytes, joinLines(linesOf(held)))) {
            found = higherOf(found, held);
        }
        spent.push_back(name);
    }
    return found;
}

// Our bests merged into those these bytes hold and written over them; `ours`
// becomes what was written.
bool writeMerged(const std::vector<unsigned char>& bytes, HighScoreRecord& ours) {
    ours = higherOf(parseHighScore(bytes), ours);
    return !isNewerFormat(splitNonEmptyLines(bytes)) && writeLines(kFileName, linesOf(ours));
}

// Under the lock one replacement is the save. Without one, another save may
// have replaced the file between our read and our replacement, or may still
// do so with bests read before ours were there: the file is read back a few
// times, and whenever it holds another's bytes, what we wrote is merged in.
bool mergeUntilKept(std::vector<unsigned char> bytes, HighScoreRecord ours, bool locked) {
    if (!writeMerged(bytes, ours)) {
        return false;
    }
    for (int check = 0; !locked && check < kLocklessChecks; ++check) {
        saveFileOps.pause(kSettleMilliseconds);
        if (!readPrefix(kFileName, bytes)) {
            return true;
        }
        if (!sameBytes(bytes, joinLines(linesOf(ours))) && !writeMerged(bytes, ours)) {
            return false;
        }
    }
    return true;
}

// What lies at the save's name is found only now, under the lock: a save that
// waited for another merges with the file that one wrote, first save or not.
bool mergeAndReplace(const HighScoreRecord& game, bool locked) {
    SaveTarget target;
    std::vector<std::string> spent;
    std::vector<unsigned char> bytes;
    bool saved = false;
    // Only a file that is not there counts as no bests: one that could not be
    // read may hold them still.
    if (saveFileOps.locate(kFileName, target) && readTarget(target, kReadLimit + 1, bytes)) {
        bytes = wholeLines(bytes);
        const HighScoreRecord leftBehind = readLeftovers(target, spent);
        traceGame(game, higherOf(parseHighScore(bytes), leftBehind));
        saved = mergeUntilKept(bytes, higherOf(game, leftBehind), locked);
    }
    if (saved) {
        for (const std::string& name : spent) {
            saveFileOps.remove(target, name);
        }
    }
    saveFileOps.release(target);
    return saved;
}

} // namespace

HighScoreRecord parseHighScore(const std::vector<unsigned char>& bytes) {
    const HighScoreRecord defaults;
    const std::vector<std::string> lines = splitNonEmptyLines(bytes);
    if (lines.size() < kLineCount || lines[0] != defaults.magic) {
        return defaults;
    }
    const std::optional<std::uint32_t> score = parseNumber(lines[2]);
    const std::optional<std::uint32_t> lineCount = parseNumber(lines[3]);
    const std::optional<std::uint32_t> level = parseNumber(lines[4]);
    if (!score || !lineCount || !level) {
        return defaults;
    }
    HighScoreRecord record;
    record.bestScore = *score;
    record.bestLines = low16(*lineCount);
    record.bestLevel = low16(*level);
    return record;
}

HighScoreRecord loadHighScore() {
    return parseHighScore(readFilePrefix(kFileName));
}

// One save at a time, so that no other Kolvex changes the file between the
// read and the replacement: each best is the higher one whoever saves last.
bool saveHighScore(std::uint32_t score, std::uint16_t lines, std::uint16_t level) {
    HighScoreRecord game;
    game.bestScore = score;
    game.bestLines = lines;
    game.bestLevel = level;
    SaveTarget lockHolder;
    StepResult lock = StepResult::Failed;
    if (saveFileOps.locate(kFileName, lockHolder)) {
        lock = lockTarget(lockHolder);
    }
    const bool saved = (lock == StepResult::Done || lock == StepResult::Unsupported) &&
                       mergeAndReplace(game, lock == StepResult::Done);
    saveFileOps.release(lockHolder);
    // A page's files are in memory: only the browser's storage outlives it.
    if (saved) {
        syncBrowserStorage();
    }
    return saved;
}

std::vector<unsigned char> readFilePrefix(const std::string& path) {
    std::vector<unsigned char> bytes;
    readPrefix(path, bytes);
    return bytes;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    SaveTarget target;
    bool saved = false;
    if (saveFileOps.locate(path, target) && (!target.throughLink || isSave(target))) {
        saved = replaceTarget(target, joinLines(lines));
    }
    saveFileOps.release(target);
    return saved;
}
