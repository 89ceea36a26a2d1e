// Writing a file whole: names that are no files, names beside the target, flush, replace and recovery.
#include "FileWrite.h"

#include <algorithm>
#include <cstdint>

#include "Error.h"
#include "Win32.h"
#include "Messages.h"

namespace platform {
namespace {
ReplaceFault replaceFault;

DWORD FaultFor(ReplaceStep step, const std::wstring& file) { return replaceFault ? replaceFault(step, file) : 0; }

// True when a test has this step fail; the error is then the thread's last error, as Windows leaves it.
bool Faulty(ReplaceStep step, const std::wstring& file) {
    const DWORD error = FaultFor(step, file);
    if (error) SetLastError(error);
    return error != 0;
}

[[noreturn]] void Fail(DWORD code, const std::wstring& more = {}) {
    throw RuntimeError(SystemErrorText(code) + more);
}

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

// ---- Names that are no files ----

bool StartsWith(const std::wstring& s, const wchar_t* prefix, size_t at = 0) {
    const std::wstring p = prefix;
    if (s.size() < at + p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (towupper(s[at + i]) != towupper(p[i])) return false;
    return true;
}

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool HasDrive(const std::wstring& s, size_t at) { return s.size() >= at + 2 && IsDriveLetter(s[at]) && s[at + 1] == L':'; }

// \\.\ and \??\ name devices and the object namespace; of the \\?\ forms only a drive's path and
// a share's name a file in a folder.
bool IsDevicePath(const std::wstring& p) {
    if (StartsWith(p, L"\\\\.\\") || StartsWith(p, L"\\??\\")) return true;
    if (!StartsWith(p, L"\\\\?\\")) return false;
    return !((HasDrive(p, 4) && p.size() > 6 && p[6] == L'\\') || StartsWith(p, L"UNC\\", 4));
}

// CON, PRN, AUX, NUL, COM0-9, LPT0-9 (the digits ¹ ² ³ too) and the console's names are devices in
// every directory, whatever follows the first dot and however many blanks come before it.
bool IsDeviceName(std::wstring part) {
    part = part.substr(0, part.find_first_of(L".:"));
    while (!part.empty() && part.back() == L' ') part.pop_back();
    for (wchar_t& c : part)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    for (const wchar_t* name : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (part == name) return true;
    if (part.size() != 4 || !(StartsWith(part, L"COM") || StartsWith(part, L"LPT"))) return false;
    const wchar_t digit = part[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

// A colon after the drive names a stream of a file, which no folder shows.
bool HasStreamColon(const std::wstring& p) {
    size_t from = 0;
    if (StartsWith(p, L"\\\\?\\")) from = StartsWith(p, L"UNC\\", 4) ? 8 : 4;
    if (HasDrive(p, from)) from += 2;
    return p.find(L':', from) != std::wstring::npos;
}

// Raises the save's error for a path that names no file to write.
void RefuseNonFiles(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (IsDevicePath(path)) throw RuntimeError(messages::kDevicePath);
    size_t part = path.find_last_of(L'\\');
    part = part != std::wstring::npos ? part + 1 : HasDrive(path, 0) ? 2 : 0;
    if (IsDeviceName(path.substr(part))) throw RuntimeError(messages::kDeviceName);
    if (HasStreamColon(path)) Fail(ERROR_INVALID_NAME);
}

// ---- Writing ----

HANDLE CreateNew(const std::wstring& name) {
    return CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Exists(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }
bool There(const std::wstring& name) { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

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

// Returns the number of bytes written.
uint64_t WriteContent(File& f, const std::function<void(const ByteSink&)>& produce) {
    const HANDLE h = f.get();
    uint64_t total = 0;
    produce([h, &total](const void* data, size_t size) {
        WriteAll(h, data, size);
        total += size;
    });
    return total;
}

// A moment of another program's, such as a scanner opening a file just written or an indexer
// reading the old one: the step is tried again, with short waits, for about a second in all over
// one save.
class Patience {
public:
    // Waits and returns true when `error` is one such a moment gives and time is left.
    bool WaitAfter(DWORD error) {
        if (!Momentary(error)) return false;
        const ULONGLONG now = GetTickCount64();
        if (!deadline_) deadline_ = now + 1000;
        if (now >= deadline_) return false;
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(wait_, deadline_ - now)));
        wait_ = std::min<DWORD>(wait_ * 2, 100);
        return true;
    }
    // The errors such a moment gives; ReplaceFileW's two among them leave, with a backup name,
    // both files under their own names, so that trying again is safe.
    static bool Momentary(DWORD error) {
        return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION ||
               error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    }

private:
    ULONGLONG deadline_ = 0;
    DWORD wait_ = 10;
};

// Random names beside the target: leftovers of earlier runs, however many, are passed over.
uint64_t NextRandom() {
    static uint64_t state = [] {
        LARGE_INTEGER t{};
        QueryPerformanceCounter(&t);
        return static_cast<uint64_t>(t.QuadPart) ^ static_cast<uint64_t>(GetCurrentProcessId()) << 40 ^
               GetTickCount64() << 20;
    }();
    uint64_t z = state += 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// A name beside the target never longer than the target's own unless that is shorter than ".BMP",
// so that it fits wherever the target fits: "~" and letters and digits, 38^3 names at the least.
constexpr size_t kBesideGrowth = 3;
std::wstring NameBeside(const std::wstring& target) {
    static constexpr wchar_t kSigns[] = L"0123456789abcdefghijklmnopqrstuvwxyz-_";
    const size_t slash = target.find_last_of(L'\\');
    const size_t dir = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t length = std::clamp<size_t>(target.size() - dir, 1 + kBesideGrowth, 9);
    std::wstring name = target.substr(0, dir) + L"~";
    uint64_t bits = NextRandom();
    for (size_t i = 1; i < length; ++i, bits /= 38) name += kSigns[bits % 38];
    return name;
}

// What a replaced file keeps of its attributes. The archive flag is always set: the content is new.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The name as the user knows it, without the \\?\ form.
std::wstring Shown(const std::wstring& name) {
    if (StartsWith(name, L"\\\\?\\UNC\\")) return L"\\\\" + name.substr(8);
    if (StartsWith(name, L"\\\\?\\")) return name.substr(4);
    return name;
}

// One save over a file that stands at `target`: the new file beside it, the old one's backup name,
// and how much patience is left.
class Replacement {
public:
    Replacement(std::wstring target, DWORD attributes) : target_(std::move(target)), attributes_(attributes) {}

    void Write(const std::function<void(const ByteSink&)>& produce) {
        EnsureReplaceable();
        File out;
        for (unsigned attempt = 0;; ++attempt) {
            beside_ = NameBeside(target_);
            if (!Faulty(ReplaceStep::CreateBeside, beside_)) out.reset(CreateNew(beside_));
            if (out.ok()) break;
            const DWORD error = GetLastError();
            if (!Exists(error) || attempt == 63) Fail(error);
        }
        try {
            size_ = WriteContent(out, produce);
            if (Faulty(ReplaceStep::Flush, beside_) || !FlushFileBuffers(out.get())) Fail(GetLastError());
            if (!out.close()) Fail(GetLastError());
        } catch (...) {
            out.close();
            Remove(beside_);
            throw;
        }
        // The backup name is one that nothing stands at; ReplaceFileW makes it.
        for (unsigned attempt = 0;; ++attempt) {
            backup_ = NameBeside(target_);
            if (!There(backup_) && backup_ != beside_) break;
            if (attempt == 63) {
                Remove(beside_);
                Fail(ERROR_FILE_EXISTS);
            }
        }
        TakePlace();
    }

private:
    // ReplaceFileW opens the old file for reading and deleting, sharing everything: when another
    // program holds it so that this cannot be done, the replace would fail (and Wine's would leave
    // a file of its own beside it), so that is found out before anything is made.
    void EnsureReplaceable() {
        for (;;) {
            const HANDLE h = CreateFileW(target_.c_str(), GENERIC_READ | DELETE | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                CloseHandle(h);
                return;
            }
            const DWORD error = GetLastError();
            if (!patience_.WaitAfter(error)) Fail(error);
        }
    }

    // The complete, flushed new file takes the place of the old one, whatever ReplaceFileW does.
    void TakePlace() {
        DWORD error;
        do error = ReplaceOnce();
        while (error && patience_.WaitAfter(error));
        if (!error) return Placed();

        const bool targetThere = There(target_);
        if (!There(beside_)) {
            if (targetThere && SizeOf(target_) == size_) return Placed();  // in place after all
            Fail(error);
        }
        if (targetThere) {
            // Both kept their names: the old file is whole in its place, and whatever stands at
            // the backup name is no more than a copy of it.
            if (There(backup_)) Remove(backup_);
            // Not every file system has ReplaceFileW; the move replaces the old file in one step.
            // Another program's hold is waited out, not gone round.
            if (!Patience::Momentary(error)) {
                error = Move(MOVEFILE_REPLACE_EXISTING);
                if (!error) return Placed();
            }
            if (!Remove(beside_)) Fail(error, messages::PictureLeftAt(Shown(beside_)));
            Fail(error);
        }
        // The old file has left its name, to the backup name (ReplaceFileW's
        // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): the new one takes the free name, else the old one
        // goes back. Neither is deleted while the other is not in place.
        error = Move(MOVEFILE_REPLACE_EXISTING);
        if (!error) return Placed();
        if (There(backup_) && !Faulty(ReplaceStep::Restore, backup_) &&
            MoveFileExW(backup_.c_str(), target_.c_str(), 0)) {
            if (!Remove(beside_)) Fail(error, messages::PictureLeftAt(Shown(beside_)));
            Fail(error);
        }
        Fail(error, messages::PictureLeftAt(Shown(beside_)) +
                        (There(backup_) ? messages::OldFileLeftAt(Shown(backup_)) : std::wstring()));
    }

    // One call of ReplaceFileW, or the failure a test asks of it, with the files where Windows
    // documents it leaves them for that error.
    DWORD ReplaceOnce() {
        if (const DWORD error = FaultFor(ReplaceStep::Replace, beside_)) {
            if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
                // The new file has taken on the old one's attributes; the old one has the backup name.
                SetFileAttributesW(beside_.c_str(), GetFileAttributesW(target_.c_str()));
                MoveFileExW(target_.c_str(), backup_.c_str(), 0);
            }
            // ERROR_UNABLE_TO_MOVE_REPLACEMENT, with a backup name, ERROR_UNABLE_TO_REMOVE_REPLACED
            // and every other error: both files keep their names and no backup is made.
            return error;
        }
        if (ReplaceFileW(target_.c_str(), beside_.c_str(), backup_.c_str(), 0, nullptr, nullptr)) return 0;
        return GetLastError();
    }

    DWORD Move(DWORD flags) {
        for (;;) {
            if (!Faulty(ReplaceStep::Move, beside_) && MoveFileExW(beside_.c_str(), target_.c_str(), flags)) return 0;
            const DWORD error = GetLastError();
            if (!patience_.WaitAfter(error)) return error;
        }
    }

    // Deletes a file of the save's own. One that another program holds, sharing its deletion, goes
    // when that program lets go of it.
    bool Remove(const std::wstring& name) {
        for (;;) {
            if (!Faulty(ReplaceStep::Remove, name) && DeleteFileW(name.c_str())) return true;
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) return true;
            if (!patience_.WaitAfter(error)) return false;
        }
    }

    // The new file is at the target's name: it gets the old one's attributes (ReplaceFileW keeps
    // security, short name and streams; Wine's keeps no attributes, the move none), and the old
    // file under the backup name goes.
    void Placed() {
        const DWORD now = GetFileAttributesW(target_.c_str());
        if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != attributes_)
            SetFileAttributesW(target_.c_str(), attributes_);
        Remove(backup_);
    }

    static uint64_t SizeOf(const std::wstring& name) {
        WIN32_FILE_ATTRIBUTE_DATA d{};
        if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &d)) return UINT64_MAX;
        return static_cast<uint64_t>(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
    }

    const std::wstring target_;
    const DWORD attributes_;
    std::wstring beside_, backup_;
    uint64_t size_ = 0;
    Patience patience_;
};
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
    RefuseNonFiles(path);
    // The name beside the target may be a little longer than the target's own.
    const std::wstring target = FileApiPath(path, kBesideGrowth);
    RefuseNonFiles(target);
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
    Replacement(target, kept).Write(produce);
}

}  // namespace platform
