/*
 * Runs one conversion from its file names to an exit status and turns a failure into a single line
 * of text. RunPicvert gets the names from a typed line or from the arguments, hands them to
 * Convert and maps the two exception types it catches to that line and status 1. SIGBUS takes a
 * second route: PrepareBusErrorReport builds its line early with the same FailureLine and stores
 * the two halves in busError, and PicvertReportBusError later writes them around the module name.
 * The preparation therefore has to run before the handler is installed.
 */
#include "picvert/Program.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "picvert/CommandLine.h"
#include "picvert/ConversionError.h"
#include "picvert/Converter.h"
#include "picvert/Messages.h"

namespace picvert {
namespace {

std::string ModuleName(const char* programPath) {
    char path[4096];
    // readlink adds no terminating null, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string full = n > 0 ? std::string(path, static_cast<std::size_t>(n))
                             : std::string(programPath != nullptr ? programPath : "picvert");
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The address as an offset into the executable, so it stays the same from run to run.
std::string AddressText(std::uintptr_t address) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fbase != nullptr) {
        // An address of 0x5555555567A0 in an executable loaded at 0x555555554000 becomes 0x27A0,
        // printed as 000027A0. If dladdr finds nothing, the address stays absolute.
        address -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    char text[16];
    // The mask keeps at most eight digits, so the text and its null fit in the 16 bytes.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(address & 0xFFFFFFFFu));
    return text;
}

std::string FailureLine(const std::string& module, ErrorKind kind, const std::string& text,
                        std::uintptr_t address) {
    // The last field supplies the closing period only when the text lacks one; an empty text gets
    // it too.
    const bool hasDot = !text.empty() && text.back() == '.';
    return messages::Fill(messages::kFailure,
                          {KindName(kind), module, AddressText(address), text, hasDot ? "" : "."}) +
           "\n";
}

int ReportFailure(const std::string& line, std::FILE* out) {
    std::fputs(line.c_str(), out);
    std::fflush(out);
    return 1;
}

// The line that answers a name typed in the dialogue, without its line end; empty when
// nothing was typed or in ended.
std::string TypedLine(std::FILE* in) {
    char* typed = nullptr;
    std::size_t capacity = 0;
    // getline allocates the buffer and may do so even when it returns -1, so the free below is
    // unconditional.
    const ssize_t length = ::getline(&typed, &capacity, in);
    std::string line = length > 0 ? std::string(typed, static_cast<std::size_t>(length)) : "";
    std::free(typed);
    // The order matters: "photo\r\n" loses the line feed first, which leaves the carriage return
    // last for the next test.
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// A handler may only make async-signal-safe calls, so the parts of the bus error line around
// the module name are ready beforehand, in fixed storage, and the name comes from readlink.
struct BusErrorReport {
    char head[256] = {};
    std::size_t headLength = 0;
    char tail[256] = {};
    std::size_t tailLength = 0;
    int fd = STDOUT_FILENO;
};
BusErrorReport busError;

}  // namespace

int RunPicvert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
               const char* programPath) {
    FileNames names;
    if (arguments.empty()) {
        std::fwrite(messages::kTitle.data(), 1, messages::kTitle.size(), out);
        std::fputc('\n', out);
        std::fwrite(messages::kPrompt.data(), 1, messages::kPrompt.size(), out);
        std::fflush(out);
        const std::string line = TypedLine(in);
        if (line.empty()) {
            return 0;
        }
        names = NamesFromTypedBase(line);
    } else {
        names = NamesFromArguments(arguments);
    }

    try {
        Convert(names);
    } catch (const ConversionError& e) {
        return ReportFailure(
            FailureLine(ModuleName(programPath), e.Kind(), e.Text(), e.CodeAddress()), out);
    } catch (const std::bad_alloc&) {
        // A bad_alloc carries no code address, so the address of Convert is reported for it.
        return ReportFailure(FailureLine(ModuleName(programPath), ErrorKind::OutOfMemory,
                                         std::string(messages::kOutOfMemory),
                                         reinterpret_cast<std::uintptr_t>(&Convert)),
                             out);
    }
    return 0;
}

void PrepareBusErrorReport(int fd) {
    const std::string line =
        FailureLine("\x01", ErrorKind::StreamRead, std::string(messages::kStreamReadError),
                    reinterpret_cast<std::uintptr_t>(&PicvertReportBusError));
    // The byte 0x01 stands where the module name goes, so the text in front of it must not contain
    // that byte.
    const std::size_t cut = line.find('\x01');
    const std::string head = line.substr(0, cut);
    const std::string tail = line.substr(cut + 1);
    // copy stops at the array size and adds no null, so the stored lengths are what the handler
    // relies on.
    busError.headLength = head.copy(busError.head, sizeof busError.head);
    busError.tailLength = tail.copy(busError.tail, sizeof busError.tail);
    busError.fd = fd;
}

}  // namespace picvert

extern "C" void PicvertReportBusError(int) {
    using picvert::busError;
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    const char* name = path;
    // When readlink fails, n is -1, the loop is skipped and the name is written with length 0.
    for (ssize_t i = 0; i < n; ++i) {
        if (path[i] == '/') {
            name = path + i + 1;
        }
    }
    const auto nameLength = n > 0 ? static_cast<std::size_t>(path + n - name) : 0;
    bool ok = ::write(busError.fd, busError.head, busError.headLength) >= 0;
    ok = ok && ::write(busError.fd, name, nameLength) >= 0;
    ok = ok && ::write(busError.fd, busError.tail, busError.tailLength) >= 0;
    ::_exit(1);
}
