#include "Runtime.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Error.h"
#include "Form.h"

namespace platform {
namespace {
int beeps = 0;
bool ended = false;
}  // namespace

std::wstring SystemErrorText(unsigned long code) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : L"Error " + std::to_wstring(code) + L".";
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring UCase(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

int MsgBox(const std::wstring& prompt, unsigned style, const std::wstring& title) {
    // Task-modal: every window of the program waits for the answer, as a modal form would.
    return MessageBoxW(nullptr, prompt.c_str(), title.empty() ? kProductTitle : title.c_str(), style | MB_TASKMODAL);
}

void Beep() {
    ++beeps;
    MessageBeep(MB_OK);
}

int BeepCount() { return beeps; }

void WaitForScreenUpdate() {
    GdiFlush();
    // A wait for input with nothing left to wait for is where the system pushes pending drawing
    // to the screen (Wine flushes window surfaces there); then run what that wait turned up.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    DoEvents();
    using IsEnabled = HRESULT(WINAPI*)(BOOL*);
    using Flush = HRESULT(WINAPI*)();
    static HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (!dwm) return;
    auto enabled = reinterpret_cast<IsEnabled>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmIsCompositionEnabled")));
    auto flush = reinterpret_cast<Flush>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmFlush")));
    BOOL on = FALSE;
    if (enabled && flush && SUCCEEDED(enabled(&on)) && on) flush();
}

void DispatchFormMessage(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root) {
        const auto& forms = LoadedForms();
        const bool ours = std::any_of(forms.begin(), forms.end(), [&](Form* f) { return f->hwnd() == root; });
        if (ours && IsDialogMessageW(root, &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void DoEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchFormMessage(msg);
    }
}

int RunMessageLoop() {
    MSG msg{};
    while (!ended && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchFormMessage(msg);
        CollectUnloadedForms();
    }
    CollectUnloadedForms();
    return static_cast<int>(msg.wParam);
}

void EndProgram() {
    ended = true;
    // Newest first, so a modal form goes before the form that waits for it.
    std::vector<Form*> forms(LoadedForms().rbegin(), LoadedForms().rend());
    for (Form* f : forms) f->discard();
    PostQuitMessage(0);
}

bool ProgramEnded() { return ended; }

void InitApplication() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
}

Picture ClipboardGetData(unsigned format) {
    // Only bitmaps make pixels; a palette alone (format 9) is a picture without any.
    if (!IsClipboardFormatAvailable(format) || format != CF_BITMAP) return Picture::Empty();
    if (!OpenClipboard(nullptr)) return Picture::Empty();
    Picture result;
    if (auto bmp = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        BITMAP info{};
        GetObjectW(bmp, sizeof(info), &info);
        auto copy = std::make_shared<Bitmap>(info.bmWidth, info.bmHeight);
        if (!copy->empty()) {
            MemoryDC src;
            src.select(bmp);
            BitBlt(copy->dc(), 0, 0, info.bmWidth, info.bmHeight, src.get(), 0, 0, SRCCOPY);
            GdiFlush();
            result = Picture(std::move(copy));
        }
    }
    CloseClipboard();
    return result;
}

namespace {
class File {
public:
    explicit File(HANDLE h) : h_(h) {}
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        if (!ok()) return true;
        const bool closed = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h_;
};

[[noreturn]] void Fail(DWORD code) { throw RuntimeError(SystemErrorText(code)); }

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
}  // namespace

void SavePicture(const Picture& picture, const std::wstring& path) {
    const Bitmap* bmp = picture.bitmap();
    if (!bmp || bmp->empty())
        throw RuntimeError(L"The picture has no pixels: its width or height is 0.");
    const int w = bmp->width(), h = bmp->height();
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    const size_t imageSize = stride * static_cast<size_t>(h);
    if (imageSize > 0x7FFFFFFFu - 54) throw RuntimeError(L"The picture is too large for a BMP file.");

#pragma pack(push, 2)
    struct FileHeader {
        uint16_t type;
        uint32_t size;
        uint16_t reserved1, reserved2;
        uint32_t offBits;
    };
#pragma pack(pop)
    static_assert(sizeof(FileHeader) == 14);
    FileHeader fh{0x4D42, static_cast<uint32_t>(54 + imageSize), 0, 0, 54};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof(ih);
    ih.biWidth = w;
    ih.biHeight = h;  // bottom-up, the form every reader knows
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = static_cast<DWORD>(imageSize);
    ih.biXPelsPerMeter = ih.biYPelsPerMeter = 3780;

    // A directory or a read-only file at the path is refused before anything is written. Windows
    // would refuse the final move anyway; Wine run as root would replace a read-only file.
    const DWORD existing = GetFileAttributesW(path.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        Fail(ERROR_ACCESS_DENIED);

    // Write beside the target and move over it only once complete: a failed save leaves what stood there.
    const std::wstring temp = path + L".~vistrel-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    {
        File f(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f.ok()) Fail(GetLastError());
        try {
            WriteAll(f.get(), &fh, sizeof(fh));
            WriteAll(f.get(), &ih, sizeof(ih));
            GdiFlush();
            const size_t rowsPerChunk = std::max<size_t>(1, (1u << 20) / stride);
            std::vector<uint8_t> buf(stride * rowsPerChunk, 0);
            for (int y = h - 1; y >= 0;) {
                size_t n = 0;
                for (; n < rowsPerChunk && y >= 0; ++n, --y) {
                    const uint32_t* src = bmp->row(y);
                    uint8_t* dst = buf.data() + n * stride;
                    for (int x = 0; x < w; ++x) {
                        const uint32_t p = src[x];
                        dst[3 * x] = static_cast<uint8_t>(p);
                        dst[3 * x + 1] = static_cast<uint8_t>(p >> 8);
                        dst[3 * x + 2] = static_cast<uint8_t>(p >> 16);
                    }
                }
                WriteAll(f.get(), buf.data(), n * stride);
            }
            if (!f.close()) Fail(GetLastError());
        } catch (...) {
            f.close();
            DeleteFileW(temp.c_str());
            throw;
        }
    }
    if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = GetLastError();
        DeleteFileW(temp.c_str());
        Fail(err);
    }
}

}  // namespace platform
