// picvert [source-or-base [output]]: converts a BMP file into a JPEG file.
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConversionError.h"
#include "Converter.h"
#include "Messages.h"

namespace {

using picvert::ConversionError;
using picvert::ErrorKind;
namespace messages = picvert::messages;

std::string moduleName(const char* argv0) {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string full = n > 0 ? std::string(path, static_cast<std::size_t>(n))
                             : std::string(argv0 != nullptr ? argv0 : "picvert");
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The address as an offset into the executable, so it stays the same from run to run.
std::string addressText(std::uintptr_t address) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_fbase != nullptr) {
        address -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(address & 0xFFFFFFFFu));
    return text;
}

std::string failureLine(const std::string& module, ErrorKind kind, const std::string& text,
                        std::uintptr_t address) {
    const bool hasDot = !text.empty() && text.back() == '.';
    return messages::fill(messages::kFailure, {picvert::kindName(kind), module,
                                               addressText(address), text, hasDot ? "" : "."}) +
           "\n";
}

int reportFailure(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    return 1;
}

// A source file cut short by someone else while it is mapped raises SIGBUS; it is reported
// like any other short file. A handler may only make async-signal-safe calls, so the parts of
// the line are ready beforehand and the module name comes from readlink.
std::string busErrorHead;
std::string busErrorTail;
extern "C" void onBusError(int) {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    const char* name = path;
    for (ssize_t i = 0; i < n; ++i) {
        if (path[i] == '/')
            name = path + i + 1;
    }
    const auto nameLength = n > 0 ? static_cast<std::size_t>(path + n - name) : 0;
    bool ok = ::write(STDOUT_FILENO, busErrorHead.data(), busErrorHead.size()) >= 0;
    ok = ok && ::write(STDOUT_FILENO, name, nameLength) >= 0;
    ok = ok && ::write(STDOUT_FILENO, busErrorTail.data(), busErrorTail.size()) >= 0;
    ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    {
        const std::string line =
            failureLine("\x01", ErrorKind::StreamRead, std::string(messages::kStreamReadError),
                        reinterpret_cast<std::uintptr_t>(&onBusError));
        busErrorHead = line.substr(0, line.find('\x01'));
        busErrorTail = line.substr(line.find('\x01') + 1);
    }
    std::signal(SIGBUS, onBusError);

    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    picvert::FileNames names;
    if (arguments.empty()) {
        std::fwrite(messages::kTitle.data(), 1, messages::kTitle.size(), stdout);
        std::fputc('\n', stdout);
        std::fwrite(messages::kPrompt.data(), 1, messages::kPrompt.size(), stdout);
        std::fflush(stdout);
        char* typed = nullptr;
        std::size_t capacity = 0;
        const ssize_t length = ::getline(&typed, &capacity, stdin);
        std::string line = length > 0 ? std::string(typed, static_cast<std::size_t>(length)) : "";
        std::free(typed);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            return 0;
        names = picvert::namesFromTypedBase(line);
    } else {
        names = picvert::namesFromArguments(arguments);
    }

    try {
        picvert::convert(names);
    } catch (const ConversionError& e) {
        return reportFailure(failureLine(moduleName(argv0), e.kind(), e.text(), e.codeAddress()));
    } catch (const std::bad_alloc&) {
        return reportFailure(failureLine(moduleName(argv0), ErrorKind::OutOfMemory,
                                         std::string(messages::kOutOfMemory),
                                         reinterpret_cast<std::uintptr_t>(&picvert::convert)));
    }
    return 0;
}
