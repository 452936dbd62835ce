// picvert [source-or-base [output]]: converts a BMP file into a JPEG file.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "Program.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG and is reported like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    picvert::prepareBusErrorReport(STDOUT_FILENO);
    std::signal(SIGBUS, picvertReportBusError);

    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return picvert::runPicvert(arguments, stdin, stdout, argc > 0 ? argv[0] : nullptr);
}
