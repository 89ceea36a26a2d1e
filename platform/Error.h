#pragma once
// The error our services raise, and the text Windows gives for a system error code.
#include <stdexcept>
#include <string>

namespace platform {

// An error raised by a service, carrying the description text shown to the user.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(std::wstring description)
        : std::runtime_error("runtime error"), description_(std::move(description)) {}
    const std::wstring& Description() const { return description_; }

private:
    std::wstring description_;
};

// The text Windows gives for a system error code, without the trailing line break.
std::wstring SystemErrorText(unsigned long code);

// The description of the error being handled; only inside a catch block. A run-time error has its
// own; running out of memory and any other fault get words of their own.
std::wstring CurrentErrorDescription();

}  // namespace platform
