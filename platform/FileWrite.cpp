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

void WriteContent(File& f, const std::function<void(const ByteSink&)>& produce) {
    const HANDLE h = f.get();
    produce([h](const void* data, size_t size) { WriteAll(h, data, size); });
}

// A moment of another program's, such as a scanner opening a file just written or an indexer
// reading the old one: the step is tried again, with short waits, for about a second from its
// first failure.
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

// Deletes a file of the save's own, with a wait of its own for another program's moment; returns
// 0 or the error it still meets. One that another program holds, sharing its deletion, goes when
// that program lets go of it.
DWORD Remove(const std::wstring& name) {
    Patience patience;
    for (;;) {
        if (!Faulty(ReplaceStep::Remove, name) && DeleteFileW(name.c_str())) return 0;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return 0;
        if (!patience.WaitAfter(error)) return error;
    }
}

// A file as the file system knows it, whatever its name, size or content: two names of one
// identity are one file, and a file moved keeps its identity.
struct FileIdentity {
    DWORD volume = 0, indexHigh = 0, indexLow = 0;
    bool known = false;
    bool operator==(const FileIdentity& o) const {
        return known && o.known && volume == o.volume && indexHigh == o.indexHigh && indexLow == o.indexLow;
    }
};

FileIdentity IdentityOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return {};
    return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, true};
}

FileIdentity IdentityOf(const std::wstring& name) {
    File f;
    f.reset(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return f.ok() ? IdentityOf(f.get()) : FileIdentity{};
}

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

// The file just written at `name` is deleted again after a failure; one that cannot be is named.
// Only inside a catch block: raises the error being handled, with that name after its description.
[[noreturn]] void RemoveUnfinishedAndRethrow(const std::wstring& name) {
    if (!Remove(name)) throw;
    throw RuntimeError(CurrentErrorDescription() + messages::UnfinishedLeftAt(Shown(name)));
}

// A new file where nothing stood: written in place and flushed to disk, and deleted again should
// that fail.
void WriteInPlace(File& out, const std::wstring& target, const std::function<void(const ByteSink&)>& produce) {
    try {
        WriteContent(out, produce);
        if (Faulty(ReplaceStep::Flush, target) || !FlushFileBuffers(out.get())) Fail(GetLastError());
        if (!out.close()) Fail(GetLastError());
    } catch (...) {
        out.close();
        RemoveUnfinishedAndRethrow(target);
    }
}

// One save over a file that stands at `target`, step by step: the new file beside it, complete and
// flushed, takes the old one's place, which is held under a backup name until the new one is in
// place. Files of the save's own that cannot be removed are named in the message of its failure.
class Replacement {
public:
    Replacement(std::wstring target, DWORD attributes) : target_(std::move(target)), attributes_(attributes) {}

    void Write(const std::function<void(const ByteSink&)>& produce) {
        EnsureReplaceable();
        File out;
        CreateBeside(out);
        WriteBeside(out, produce);
        ChooseBackupName();
        TakePlace();
    }

private:
    // Raises the save's error: the system's description, what `more` says, then every file of the
    // save's own that is left beside the target.
    [[noreturn]] void Fail(DWORD code, const std::wstring& more = {}) const {
        throw RuntimeError(SystemErrorText(code) + more + left_);
    }

    // Removes a file of the save's own; one that cannot be removed is told of by `note` (given its
    // name) in any failure's message. Returns the error it met, or 0.
    DWORD RemoveOrNote(const std::wstring& name, std::wstring (*note)(const std::wstring&)) {
        const DWORD error = Remove(name);
        if (error) left_ += note(Shown(name));
        return error;
    }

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

    // The new file, made at a name beside the target that nothing stands at.
    void CreateBeside(File& out) {
        for (unsigned attempt = 0;; ++attempt) {
            beside_ = NameBeside(target_);
            if (!Faulty(ReplaceStep::CreateBeside, beside_)) out.reset(CreateNew(beside_));
            if (out.ok()) return;
            const DWORD error = GetLastError();
            if (!Exists(error) || attempt == 63) Fail(error);
        }
    }

    // The whole content, flushed to disk, and who the new file is: its identity, which it keeps at
    // any name it is moved to.
    void WriteBeside(File& out, const std::function<void(const ByteSink&)>& produce) {
        try {
            WriteContent(out, produce);
            if (Faulty(ReplaceStep::Flush, beside_) || !FlushFileBuffers(out.get())) Fail(GetLastError());
            written_ = IdentityOf(out.get());
            if (!out.close()) Fail(GetLastError());
        } catch (...) {
            out.close();
            RemoveUnfinishedAndRethrow(beside_);
        }
    }

    // The backup name is one that nothing stands at; ReplaceFileW makes it.
    void ChooseBackupName() {
        for (unsigned attempt = 0;; ++attempt) {
            backup_ = NameBeside(target_);
            if (!There(backup_) && backup_ != beside_) return;
            if (attempt == 63) {
                RemoveOrNote(beside_, messages::PictureLeftAt);
                Fail(ERROR_FILE_EXISTS);
            }
        }
    }

    // The complete, flushed new file takes the place of the old one, whatever ReplaceFileW does;
    // where it cannot, the old file is at the target's name, or the message says where it is.
    void TakePlace() {
        DWORD error;
        do error = ReplaceOnce();
        while (error && patience_.WaitAfter(error));
        if (!error) return Placed();
        if (!There(beside_)) return AfterNewFileLeftItsName(error);
        if (There(target_)) return AfterBothKeptTheirNames(error);
        AfterOldFileMovedAside(error);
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

    // The new file is no longer beside the target. It may stand at the target's name all the same,
    // which only its identity tells: a file of the same size may well be the old picture (a save
    // of the same screen has the same size), and the new one may have been taken away by another
    // program, as a scanner's quarantine does. A copy of the new file would not pass for it, and
    // the save would fail with the picture in place: the safe way to be wrong.
    void AfterNewFileLeftItsName(DWORD error) {
        if (IdentityOf(target_) == written_) return Placed();
        if (There(target_)) {
            if (There(backup_)) RemoveOrNote(backup_, messages::OldFileCopyLeftAt);
            Fail(error);
        }
        if (There(backup_)) RestoreOld();
        Fail(error);
    }

    // Both kept their names: the old file is whole in its place, and whatever stands at the
    // backup name is no more than a copy of it.
    void AfterBothKeptTheirNames(DWORD error) {
        if (There(backup_)) RemoveOrNote(backup_, messages::OldFileCopyLeftAt);
        // Not every file system has ReplaceFileW; the move replaces the old file in one step.
        // Another program's hold is waited out, not gone round.
        if (!Patience::Momentary(error)) {
            error = Move(MOVEFILE_REPLACE_EXISTING);
            if (!error) return Placed();
        }
        RemoveOrNote(beside_, messages::PictureLeftAt);
        Fail(error);
    }

    // The old file has left its name, to the backup name (ReplaceFileW's
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): the new one takes the free name, else the old one goes
    // back. Neither is deleted while the other is not in place.
    void AfterOldFileMovedAside(DWORD error) {
        error = Move(MOVEFILE_REPLACE_EXISTING);
        if (!error) return Placed();
        if (!There(backup_)) Fail(error, messages::PictureLeftAt(Shown(beside_)));
        if (!RestoreOld()) Fail(error, messages::PictureLeftAt(Shown(beside_)));
        RemoveOrNote(beside_, messages::PictureLeftAt);
        Fail(error);
    }

    // The old file moved back from the backup name to the target's. Where it cannot be, the
    // message says where it is; returns whether it is back.
    bool RestoreOld() {
        if (!Faulty(ReplaceStep::Restore, backup_) && MoveFileExW(backup_.c_str(), target_.c_str(), 0)) return true;
        left_ += messages::OldFileLeftAt(Shown(backup_));
        return false;
    }

    DWORD Move(DWORD flags) {
        for (;;) {
            if (!Faulty(ReplaceStep::Move, beside_) && MoveFileExW(beside_.c_str(), target_.c_str(), flags)) return 0;
            const DWORD error = GetLastError();
            if (!patience_.WaitAfter(error)) return error;
        }
    }

    // The new file is at the target's name: it gets the old one's attributes (ReplaceFileW keeps
    // security, short name and streams; Wine's keeps no attributes, the move none), and the old
    // file under the backup name goes. Should that stay, the save says so, though its picture is
    // in place.
    void Placed() {
        const DWORD now = GetFileAttributesW(target_.c_str());
        if (now != INVALID_FILE_ATTRIBUTES && (now & kKeptAttributes) != attributes_)
            SetFileAttributesW(target_.c_str(), attributes_);
        if (const DWORD error = RemoveOrNote(backup_, messages::PlacedOldFileLeftAt)) Fail(error);
    }

    const std::wstring target_;
    const DWORD attributes_;
    std::wstring beside_, backup_;
    FileIdentity written_;
    // What the message of a failure adds about files of the save's own left beside the target.
    std::wstring left_;
    // For the steps that put the new file in place; each removal waits on its own.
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
    if (out.ok()) return WriteInPlace(out, target, produce);
    if (const DWORD error = GetLastError(); !Exists(error)) Fail(error);

    // A file stands here: it stays as it is until a complete new one, on the disk, replaces it.
    const DWORD kept = existing == INVALID_FILE_ATTRIBUTES
                           ? FILE_ATTRIBUTE_ARCHIVE
                           : (existing & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    Replacement(target, kept).Write(produce);
}

}  // namespace platform
