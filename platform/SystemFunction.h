#pragma once
// Functions of system DLLs that not every Windows version has, found at run time.
#include "Win32.h"

namespace platform {

// The function `name` of the system DLL `dll`, or null where this system has none. The DLL stays
// loaded for the rest of the run. Each call looks the function up again: keep what it returns.
template <class F>
F SystemFunction(const wchar_t* dll, const char* name) {
    HMODULE module = LoadLibraryW(dll);
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace platform
