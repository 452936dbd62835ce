// One conversion: load the source by its extension, make the JPEG data, write the output.
#pragma once

#include "picvert/CommandLine.h"

namespace picvert {

// Throws ConversionError for every failure; the output file appears complete or not at all.
void Convert(const FileNames& names);

}  // namespace picvert
