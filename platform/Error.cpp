#include "Error.h"

#include <new>

#include "Messages.h"
#include "Win32.h"

namespace platform {

std::wstring SystemErrorText(unsigned long code) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : messages::SystemError(code);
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
        return messages::kOutOfMemory;
    } catch (...) {
        return messages::kUnexpectedError;
    }
}

}  // namespace platform
