// Moving a damaged SQLite file, with its -wal and -shm companions, out of the way, and finishing such a
// move that a crash stopped part way.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Runs after each rename of a move aside with the file's new path (tests stop the process there).
using AsideRenameHook = std::function<void(const std::filesystem::path& moved_to)>;

// Makes renames and new files in the folder of `file` durable (best effort: not every file system can).
void SyncFolderOf(const std::filesystem::path& file);

// Renames `file` to `<file>.damaged-<n>` (the first n free for all three files) and its -wal and -shm
// files to the same name plus their suffix, so the copy still opens with its log. The log goes first and
// the main file last, so a move that stops part way leaves a copy without its main file, which
// FinishInterruptedMoveAside recognises; a log whose main file is missing gets an empty main file at the
// new name first, so that its copy is never taken for such a stopped move. Returns the new path of the main
// file, or empty (with *error set) when it could not be renamed.
std::filesystem::path MoveDamagedDatabaseAside(const std::filesystem::path& file, std::string* error,
                                               const AsideRenameHook& after_rename = {});

// Looks for a copy that has a log beside the main file's name but not the main file itself: the mark of
// a move aside that stopped between its renames. Moves what is still in place into that copy, so the log
// is never applied to a fresh file or left behind. Returns the copy's main path when a move was finished;
// empty when there was none or (with *error set) when a rename failed.
std::filesystem::path FinishInterruptedMoveAside(const std::filesystem::path& file, std::string* error,
                                                 const AsideRenameHook& after_rename = {});

}  // namespace engine
