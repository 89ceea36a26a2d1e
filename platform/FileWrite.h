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

// Writes the file at `path` with the bytes that `produce` hands its sink. Where no file stands, it
// is written in place. A file that stands there is replaced only by a complete new one written
// beside it and flushed to disk, which then takes its place keeping its attributes (and, through
// ReplaceFileW, its security). A directory or a read-only file is refused before anything is
// written. On failure raises RuntimeError with the system's description, leaving any old file as
// it was and no file of its own behind.
void WriteFileWhole(const std::wstring& path, const std::function<void(const ByteSink&)>& produce);

// The steps of a replace that tests can make fail, as a full disk, a file system without
// ReplaceFileW or a directory that lets no file be made would.
enum class ReplaceStep { CreateBeside, Flush, Replace, Move };
// Gives the error code a step is to fail with, or 0 to let it run; an empty function ends it.
using ReplaceFault = std::function<unsigned long(ReplaceStep)>;
void SimulateReplaceFaults(ReplaceFault fault);

}  // namespace platform
