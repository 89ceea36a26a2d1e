// Writing a file whole: long paths, and an existing file replaced only by a complete, flushed new one.
#pragma once
#include <functional>
#include <string>

namespace platform {

// The name to hand the file API for `path`: taken against the current directory and normalised,
// in the \\?\ form when it, or a name `extra` characters longer beside it, reaches MAX_PATH. A name
// already in the \\?\ form is used as it is.
std::wstring FileApiPath(const std::wstring& path, size_t extra = 0);

// Takes the file's bytes in order; raises RuntimeError when they cannot be written.
using ByteSink = std::function<void(const void* data, size_t size)>;

// Writes the file at `path` with the bytes that `produce` hands its sink. Names that are no files
// are refused before anything is written: a device's name (NUL, CON, COM1, LPT1 and the like, with
// any extension), a device path (\\.\, \\?\GLOBALROOT and the like) and a colon after the drive (a
// stream). Where no file stands, it is written in place and flushed to disk. A file that stands
// there is replaced only by a complete new one written beside it and flushed to disk, which then
// takes its place through ReplaceFileW, keeping its attributes and security; the old file is held
// under a backup name beside it until the new one is in place. A directory, a read-only file or a
// file another program holds so that it cannot be replaced is refused before anything is written.
// Where another program holds a file for a moment (a scanner opening the new file), the steps that
// put the new file in place are tried again for about a second, and each removal of a file of the
// save's own for about a second of its own. On failure raises RuntimeError with the system's
// description; the old file is then at the path as it was and nothing of the save's own is left
// beside it, or, should that not be possible, the description names each file the save leaves
// (the new picture, the old file, a copy of either). A backup that cannot be removed once the new
// file is in place fails the save too, with the backup named.
void WriteFileWhole(const std::wstring& path, const std::function<void(const ByteSink&)>& produce);

// The steps of a save that tests can make fail (those of a replace, and the flush and the removal
// of a file written where none stood), as a full disk, a file system without
// ReplaceFileW, a directory that lets no file be made or another program holding a file would.
// A failure asked of Replace is ReplaceFileW's own: the files are left where Windows documents it
// leaves them for that error.
enum class ReplaceStep {
    CreateBeside,  // making the new file beside the target
    Flush,         // flushing the new file to disk
    Replace,       // ReplaceFileW: the new file takes the target's place, the old one the backup name
    Move,          // the new file moved to the target's name, where ReplaceFileW could not put it
    Restore,       // the old file moved back from the backup name
    Remove,        // a file of the save's own deleted: the new one (beside the target, or at it where it was
                   // written in place and failed), or the old one under the backup name
};
// Gives the error code a step on `file` (the file that the step works on: beside the target, or the
// target itself for the flush and the removal of a file written in place) is to fail with, or 0 to
// let it run; an empty function ends it. It may also act on the files, as another program would.
using ReplaceFault = std::function<unsigned long(ReplaceStep step, const std::wstring& file)>;
void SimulateReplaceFaults(ReplaceFault fault);

}  // namespace platform
