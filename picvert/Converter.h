// One conversion: load the source by its extension, make the JPEG data, write the output.
#pragma once

#include "CommandLine.h"

namespace picvert {

// Throws ConversionError for every failure; the output file appears complete or not at all.
void convert(const FileNames& names);

}  // namespace picvert
