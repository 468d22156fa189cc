// One save at a time, reading a located save and replacing it atomically and
// durably: a reader sees the old bytes or the new ones, never a mix, and once
// the replacement has returned true a power cut keeps the new ones.
#pragma once

#include "save/save_file_ops.h"

#include <string>
#include <vector>

// Takes the target folder's save lock, waiting a second or two at most for
// another save to finish. Done once held; Unsupported where the folder keeps
// no locks, and a save goes on without one; anything else when not had.
StepResult lockTarget(SaveTarget& target);

// At most `limit` bytes from the start of the target into `bytes`, retrying a
// file another program or the file system holds for a moment. A target that
// does not exist reads as no bytes; false when it exists but is not a regular
// file or cannot be opened or read.
bool readTarget(const SaveTarget& target, std::size_t limit, std::vector<unsigned char>& bytes);

// This user's temporary files beside the target that a save stopped halfway
// left there: only those old enough that no save, even one on another machine
// sharing the folder, can still be writing them.
std::vector<std::string> leftovers(const SaveTarget& target);
// A leftover as a target of its own, to read.
SaveTarget leftoverTarget(const SaveTarget& target, const std::string& name);

// The new bytes go to a fresh temporary file in the target's folder, which is
// flushed, given the old file's access and moved over the target (retried
// while busy). Anything but a regular file this user may write is left alone.
// On failure the target is as it was (unless only the final flush of the
// folder failed) and no temporary file is left behind; only a move that failed
// after the old file went keeps the temporary file, the one copy of the bests.
bool replaceTarget(const SaveTarget& target, const std::string& bytes);

// The real pause of the platforms' tables.
void sleepMilliseconds(int milliseconds);
