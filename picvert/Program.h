// The whole of picvert's work, apart from the process set-up in main(), so that it can also
// run many times in one process (the tool-level fuzz target does).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace picvert {

// Runs picvert once. Without arguments it shows the title and the prompt on out and takes a
// base name from a line of in (an empty answer ends at once); otherwise the names come from
// the arguments, the program's own name not included. A failure writes the failure line to
// out. Returns the exit status: 0, or 1 after a failure. programPath names the module in
// that line only when /proc/self/exe cannot be read.
int RunPicvert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
               const char* programPath = nullptr);

// Makes the failure line that PicvertReportBusError writes to fd: a source file cut short by
// someone else while it is mapped raises SIGBUS and is reported like any other short file.
void PrepareBusErrorReport(int fd);

}  // namespace picvert

// The SIGBUS handler: writes the line prepared above and ends the process with status 1.
extern "C" void PicvertReportBusError(int);
