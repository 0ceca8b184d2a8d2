// A run of saves on the SQLite store recorded through the power-cut VFS, and the check of the disks that
// power cuts during it could leave: the store opens sound, keeps every acknowledged save, and the game's
// profile in it reads.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/power_cut_vfs.h"

namespace test_support {

enum class RunStart {
    Empty,         // the store is created in the run (its tables, its copies)
    FirstVersion,  // the run opens a store of the first version and upgrades it
};

struct RecordedRun {
    std::vector<DiskOp> ops;
    std::vector<std::string> profiles;  // the text of save n at index n (index 0: what was there before)
    std::map<std::string, std::string> before;  // the files (name -> bytes) when the recording began
};

// Saves the profile `saves` times (each with other gold) under "default_user_id", with a setting, and
// checkpoints often enough that the run also copies logs back into both files.
RecordedRun RecordSaves(const std::filesystem::path& folder, RunStart start, int saves,
                        const std::string& profile);

struct PowerCutReport {
    int images = 0;
    int corrupt = 0;      // the store found damage: a file moved aside or a value restored
    int lost = 0;         // the profile is older than the last acknowledged save
    int not_started = 0;  // the profile does not read as a complete profile (the game would not start on it)
    std::string first_problem;  // what the first failing image showed
};

// Builds `images` disks at random cut moments and kinds (seeded), opens the store on each and checks it.
PowerCutReport CheckPowerCuts(const RecordedRun& run, int images, unsigned seed);

// Writes the files of one disk into `folder` (emptied first).
void WriteDisk(const std::filesystem::path& folder, const std::map<std::string, std::string>& disk);

}  // namespace test_support
