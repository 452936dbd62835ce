// A file name as kavo prints it in a line of its own: as it is, unless it holds a control
// character (a newline, say) or bytes that are no UTF-8, which would break the line or the
// terminal; then it is quoted as a shell reads it again, $'a\nb.pdf'.
#pragma once

#include <string>
#include <string_view>

namespace kavo::worksheet {

std::string PrintedName(std::string_view name);

}  // namespace kavo::worksheet
