// The one kind of failure that ends a conversion: what went wrong, its text, and where.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace picvert {

enum class ErrorKind {
    UnknownExtension,
    FileOpen,
    StreamRead,
    StreamWrite,
    InvalidBitmap,
    InvalidAssignment,
    FileCreate,
    Jpeg,
    OutOfMemory,
};

// The name that stands first in the failure line.
std::string_view KindName(ErrorKind kind);

class ConversionError : public std::exception {
  public:
    ConversionError(ErrorKind kind, std::string text, std::uintptr_t codeAddress)
        : kind_(kind), text_(std::move(text)), codeAddress_(codeAddress) {}
    ErrorKind Kind() const { return kind_; }
    const std::string& Text() const { return text_; }
    // Address of the code that raised the failure (the caller of Fail()).
    std::uintptr_t CodeAddress() const { return codeAddress_; }
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    ErrorKind kind_;
    std::string text_;
    std::uintptr_t codeAddress_;
};

// Throws a ConversionError that records the caller's code address.
[[noreturn]] void Fail(ErrorKind kind, std::string text);

}  // namespace picvert
