// Writing a file whole: long paths, names beside the target, flush and replace.
#include "FileWrite.h"

#include <algorithm>

#include "Error.h"
#include "Win32.h"

namespace platform {
namespace {
ReplaceFault replaceFault;

// True when a test has this step fail; the error is then the thread's last error, as Windows leaves it.
bool Faulty(ReplaceStep step) {
    const DWORD error = replaceFault ? replaceFault(step) : 0;
    if (error) SetLastError(error);
    return error != 0;
}

[[noreturn]] void Fail(DWORD code) { throw RuntimeError(SystemErrorText(code)); }

class File {
public:
    File() = default;
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    void reset(HANDLE h) {
        close();
        h_ = h;
    }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        if (!ok()) return true;
        const bool closed = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

HANDLE CreateNew(const std::wstring& name) {
    return CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Exists(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

void WriteAll(HANDLE f, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size) {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 24));
        if (!WriteFile(f, p, chunk, &done, nullptr) || done == 0) Fail(GetLastError());
        p += done;
        size -= done;
    }
}

void WriteContent(File& f, const std::function<void(const ByteSink&)>& produce) {
    const HANDLE h = f.get();
    produce([h](const void* data, size_t size) { WriteAll(h, data, size); });
}

// A name in the target's directory that is never longer than the target's own (but for a name of
// one character), so that it fits wherever the target fits: "~" and hex digits of `id`.
std::wstring BesideName(const std::wstring& target, unsigned id) {
    const size_t slash = target.find_last_of(L'\\');
    const size_t dir = slash == std::wstring::npos ? 0 : slash + 1;
    wchar_t tag[10];
    swprintf(tag, 10, L"~%08x", id);
    return target.substr(0, dir) + std::wstring(tag, std::clamp<size_t>(target.size() - dir, 2, 9));
}

// What a replaced file keeps of its attributes. The archive flag is always set: the content is new.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The complete, flushed file `beside` takes the place of `target`.
void TakePlace(const std::wstring& beside, const std::wstring& target, DWORD attributes) {
    if (!Faulty(ReplaceStep::Replace) &&
        ReplaceFileW(target.c_str(), beside.c_str(), nullptr, 0, nullptr, nullptr)) {
        // ReplaceFileW keeps security, short name and streams; Wine's keeps no attributes.
        const DWORD now = GetFileAttributesW(target.c_str());
        if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != attributes)
            SetFileAttributesW(target.c_str(), attributes);
        return;
    }
    // Not every file system has ReplaceFileW; and when it failed to rename the new file, the old
    // one is gone already and only this move is left to do.
    SetFileAttributesW(beside.c_str(), attributes);
    if (Faulty(ReplaceStep::Move) || !MoveFileExW(beside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        Fail(GetLastError());
}
}  // namespace

std::wstring FileApiPath(const std::wstring& path, size_t extra) {
    if (path.rfind(L"\\\\?\\", 0) == 0) return path;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return path;  // the file API then says what is wrong with it
        const bool fitted = n < full.size();
        full.resize(n);
        if (fitted) break;
    }
    if (full.size() + extra < MAX_PATH || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

void SimulateReplaceFaults(ReplaceFault fault) { replaceFault = std::move(fault); }

void WriteFileWhole(const std::wstring& path, const std::function<void(const ByteSink&)>& produce) {
    // One character more: the name beside the target is at most that much longer.
    const std::wstring target = FileApiPath(path, 1);
    // Windows would refuse these at the last step anyway; Wine run as root would replace a
    // read-only file.
    const DWORD existing = GetFileAttributesW(target.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        Fail(ERROR_ACCESS_DENIED);

    File out;
    out.reset(CreateNew(target));
    if (out.ok()) {
        // Nothing stood here: written in place, and deleted again should the writing fail.
        try {
            WriteContent(out, produce);
            if (!out.close()) Fail(GetLastError());
        } catch (...) {
            out.close();
            DeleteFileW(target.c_str());
            throw;
        }
        return;
    }
    if (const DWORD error = GetLastError(); !Exists(error)) Fail(error);

    // A file stands here: it stays as it is until a complete new one, on the disk, replaces it.
    const DWORD kept = existing == INVALID_FILE_ATTRIBUTES
                           ? FILE_ATTRIBUTE_ARCHIVE
                           : (existing & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    std::wstring beside;
    for (unsigned attempt = 0;; ++attempt) {
        // Names of earlier runs that ended without cleaning up are passed over.
        beside = BesideName(target, GetCurrentProcessId() * 2654435761u + attempt * 40503u);
        if (!Faulty(ReplaceStep::CreateBeside)) out.reset(CreateNew(beside));
        if (out.ok()) break;
        const DWORD error = GetLastError();
        if (!Exists(error) || attempt == 63) Fail(error);
    }
    try {
        WriteContent(out, produce);
        if (Faulty(ReplaceStep::Flush) || !FlushFileBuffers(out.get())) Fail(GetLastError());
        if (!out.close()) Fail(GetLastError());
        TakePlace(beside, target, kept);
    } catch (...) {
        out.close();
        DeleteFileW(beside.c_str());
        throw;
    }
}

}  // namespace platform
