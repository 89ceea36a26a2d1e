#include "Runtime.h"

#include <commctrl.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Error.h"
#include "Form.h"

namespace platform {
namespace {
int beeps = 0;
bool ended = false;
HelpViewer helpViewer;
PictureWriter pictureWriter;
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

std::wstring CurrentErrorDescription() {
    try {
        throw;
    } catch (const RuntimeError& e) {
        return e.Description();
    } catch (const std::bad_alloc&) {
        return L"There is not enough memory.";
    } catch (...) {
        return L"An unexpected error occurred.";
    }
}

std::wstring UCase(std::wstring text) {
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

int MsgBox(const std::wstring& prompt, unsigned style, const std::wstring& title) {
    const HWND active = GetActiveWindow();
    // Task-modal: every window of the program waits for the answer, as a modal form would.
    const int answer =
        MessageBoxW(nullptr, prompt.c_str(), title.empty() ? kProductTitle : title.c_str(), style | MB_TASKMODAL);
    // The box went while our windows were still disabled, so the system found none to activate in
    // its place and the keyboard reached no window of the program: the one active before takes it.
    if (active && IsWindow(active) && IsWindowVisible(active) && IsWindowEnabled(active) && GetActiveWindow() != active)
        SetForegroundWindow(active);
    return answer;
}

void Beep() {
    ++beeps;
    MessageBeep(MB_OK);
}

int BeepCount() { return beeps; }

void Help(HWND owner, const char* file, unsigned command, ULONG_PTR data) {
    if (helpViewer)
        helpViewer(owner, file, command, data);
    else
        WinHelpA(owner, file, command, data);
}

void SimulateHelp(HelpViewer viewer) { helpViewer = std::move(viewer); }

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
// 0x00RRGGBB pixels to the B, G, R bytes of a 24-bit row; four pixels make three words at a time.
void PackRowPlain(const uint32_t* src, int w, uint8_t* dst) {
    int x = 0;
    for (; x + 4 <= w; x += 4, src += 4, dst += 12) {
        const uint32_t words[3] = {(src[0] & 0xFFFFFF) | src[1] << 24, (src[1] >> 8 & 0xFFFF) | src[2] << 16,
                                   (src[2] >> 16 & 0xFF) | src[3] << 8};
        std::memcpy(dst, words, sizeof(words));
    }
    for (; x < w; ++x, ++src, dst += 3) {
        dst[0] = static_cast<uint8_t>(*src);
        dst[1] = static_cast<uint8_t>(*src >> 8);
        dst[2] = static_cast<uint8_t>(*src >> 16);
    }
}

// The same with SSSE3, sixteen pixels at a time: reading the picture is most of a save's cost
// beyond the writing itself.
__attribute__((target("ssse3"))) void PackRowSsse3(const uint32_t* src, int w, uint8_t* dst) {
    const __m128i drop = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= w; x += 16, src += 16, dst += 48) {
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), drop);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4)), drop);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8)), drop);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12)), drop);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    PackRowPlain(src, w - x, dst);
}

void PackRow(const uint32_t* src, int w, uint8_t* dst) {
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    (ssse3 ? PackRowSsse3 : PackRowPlain)(src, w, dst);
}
}  // namespace

void SimulatePictureWriter(PictureWriter writer) { pictureWriter = std::move(writer); }

void SavePicture(const Picture& picture, const std::wstring& path) {
    if (pictureWriter) return pictureWriter(picture, path);
    const Bitmap* bmp = picture.bitmap();
    if (bmp && bmp->allocationFailed())
        throw RuntimeError(L"There is not enough memory for a picture of " + std::to_wstring(bmp->askedWidth()) +
                           L" x " + std::to_wstring(bmp->askedHeight()) + L" pixels.");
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

    // Where nothing stands yet the file is written in place; should the writing fail, it is deleted
    // again. A file that stands there is replaced only by moving a complete new one over it from
    // beside it, so a failed save leaves it as it was.
    auto create = [](const std::wstring& name) {
        return CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    std::wstring written = path;
    HANDLE handle = create(path);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) Fail(err);
        written = path + L".~vistrel-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
        handle = create(written);
        if (handle == INVALID_HANDLE_VALUE) Fail(GetLastError());
    }
    {
        File f(handle);
        try {
            WriteAll(f.get(), &fh, sizeof(fh));
            WriteAll(f.get(), &ih, sizeof(ih));
            GdiFlush();
            // About 1 MB at a time: packed while it fits the cache, written from there.
            const size_t rowsPerChunk = std::max<size_t>(1, (1u << 20) / stride);
            std::vector<uint8_t> buf(stride * rowsPerChunk, 0);
            for (int y = h - 1; y >= 0;) {
                size_t n = 0;
                for (; n < rowsPerChunk && y >= 0; ++n, --y) PackRow(bmp->row(y), w, buf.data() + n * stride);
                WriteAll(f.get(), buf.data(), n * stride);
            }
            if (!f.close()) Fail(GetLastError());
        } catch (...) {
            f.close();
            DeleteFileW(written.c_str());
            throw;
        }
    }
    if (written != path && !MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD err = GetLastError();
        DeleteFileW(written.c_str());
        Fail(err);
    }
}

}  // namespace platform
