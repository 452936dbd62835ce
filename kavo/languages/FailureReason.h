// Why a file operation failed, in the user's language: the common errno values and the
// refusals of FileErrors.h get a text of the catalogue, with the system's words after it in
// brackets; any other error is given in the system's words alone.
#pragma once

#include <string>

#include "kavo/languages/Language.h"

namespace kavo::languages {

std::string FailureReason(int error, Language language);

}  // namespace kavo::languages
