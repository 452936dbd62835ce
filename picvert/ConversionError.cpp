/*
 * Maps failure kinds to their printed names and raises the exception that carries kind, text and
 * code address.
 */
#include "picvert/ConversionError.h"

namespace picvert {

std::string_view KindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::UnknownExtension:
            return "UnknownExtension";
        case ErrorKind::FileOpen:
            return "FileOpenError";
        case ErrorKind::StreamRead:
            return "StreamReadError";
        case ErrorKind::StreamWrite:
            return "StreamWriteError";
        case ErrorKind::InvalidBitmap:
            return "InvalidBitmap";
        case ErrorKind::InvalidAssignment:
            return "InvalidAssignment";
        case ErrorKind::FileCreate:
            return "FileCreateError";
        case ErrorKind::Jpeg:
            return "JpegError";
        case ErrorKind::OutOfMemory:
            return "OutOfMemory";
    }
    // Reached only by a value outside the enumerators.
    return "Error";
}

// Must stay out of line: if inlined, the return address would be that of the enclosing function's
// caller, not the place that failed.
__attribute__((noinline)) void Fail(ErrorKind kind, std::string text) {
    auto where = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    throw ConversionError(kind, std::move(text), where);
}

}  // namespace picvert
