#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {

std::string DeleteChars(std::string_view s, int, int) {
    return std::string(s);
}
std::string InsertText(std::string_view s, std::string_view, int) {
    return std::string(s);
}
std::string ReplaceChars(std::string_view s, int, int, std::string_view) {
    return std::string(s);
}
std::string RemoveFirst(std::string_view s, std::string_view) {
    return std::string(s);
}
std::string ReplaceFirst(std::string_view s, std::string_view, std::string_view) {
    return std::string(s);
}
std::string ReplaceAll(std::string_view s, std::string_view, std::string_view) {
    return std::string(s);
}
DotSplit SplitAtFirstDot(std::string_view s) {
    return {std::string(s), {}};
}

}  // namespace kavo::numbers
