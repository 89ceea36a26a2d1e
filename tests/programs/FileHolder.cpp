// Holds a file open, as a scanner or an indexer would, for a given time or until told to let go.
// Arguments: milliseconds, the sharing ("rw" or "rwd": reading, writing, deletion), the name of
// the events (".Held" is set once the file is open, ".Release" ends the hold early), the file.
#include <algorithm>
#include <string>

#include "platform/Win32.h"

namespace {
// The next blank-separated word of `line` from `at`; the last one takes the rest of the line.
std::wstring Word(const std::wstring& line, size_t& at, bool rest = false) {
    while (at < line.size() && line[at] == L' ') ++at;
    const size_t end = rest ? line.size() : std::min(line.find(L' ', at), line.size());
    std::wstring word = line.substr(at, end - at);
    at = end;
    return word;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR args, int) {
    const std::wstring line = args;
    size_t at = 0;
    const DWORD milliseconds = static_cast<DWORD>(std::stoul(Word(line, at)));
    const std::wstring sharing = Word(line, at), events = Word(line, at), path = Word(line, at, true);
    DWORD share = 0;
    if (sharing.find(L'r') != std::wstring::npos) share |= FILE_SHARE_READ;
    if (sharing.find(L'w') != std::wstring::npos) share |= FILE_SHARE_WRITE;
    if (sharing.find(L'd') != std::wstring::npos) share |= FILE_SHARE_DELETE;
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, (events + L".Held").c_str());
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, (events + L".Release").c_str());
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (!held || !release || file == INVALID_HANDLE_VALUE) return 1;
    SetEvent(held);
    WaitForSingleObject(release, milliseconds);
    CloseHandle(file);
    return 0;
}
