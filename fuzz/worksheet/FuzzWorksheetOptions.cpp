// Any bytes as a worksheet command line, one word a line: the parser never fails badly, and
// the options of every run it accepts, written back as words (the dialog's way to the
// parser), read back as the very same options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kavo/worksheet/SheetOptions.h"

namespace {

using kavo::worksheet::CommandLine;

std::vector<std::string> Words(std::string_view bytes) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        words.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> words =
        Words(std::string_view(reinterpret_cast<const char*>(data), size));
    const CommandLine line = kavo::worksheet::ParseCommandLine(words);
    if (line.kind == CommandLine::Kind::Error && line.error.empty()) {
        std::abort();  // a refusal always says why
    }
    if (line.kind != CommandLine::Kind::Worksheet) {
        return 0;
    }
    const CommandLine again =
        kavo::worksheet::ParseCommandLine(kavo::worksheet::CommandLineWords(line.options));
    if (again.kind != CommandLine::Kind::Worksheet || !(again.options == line.options)) {
        std::abort();
    }
    return 0;
}
