// The command-line runs of kavo: `kavo --worksheet FILE.pdf ...`, `kavo --help` and
// `kavo --version`. No window is shown and no display is needed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace kavo::worksheet {

// words are the arguments after the program's name (IsCommandLineRun(words) holds).
// randomSeed is the sheet's seed when none is given (its last six digits, so it is easy
// to type again). Returns the exit code: 0 done, 2 bad options (nothing written), 1 a file
// that could not be written (nothing written either), or out could not be written: out is
// flushed before returning, and closed when it is standard output. Running out of memory is
// exit 1 with a message, nothing written.
int RunCommandLine(int& argc, char** argv, const std::vector<std::string>& words,
                   std::uint64_t randomSeed, std::ostream& out, std::ostream& err);

}  // namespace kavo::worksheet
