// picvert [source-or-base [output]]: converts a BMP file into a JPEG file.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "picvert/Program.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG and is reported like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    picvert::PrepareBusErrorReport(STDOUT_FILENO);
    std::signal(SIGBUS, PicvertReportBusError);

    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return picvert::RunPicvert(arguments, stdin, stdout, argc > 0 ? argv[0] : nullptr);
}
