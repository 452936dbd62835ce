#include "kavo/engine/Inputs.h"

namespace kavo::engine {

bool SwitchPlane(Problem&, int, bool) {
    return false;
}
AngleChoice ChooseAngle(Problem&, int, std::string_view) {
    return {};
}
std::array<std::optional<std::string>, 3> GenerateMassTexts(const Problem&, numbers::Random&) {
    return {};
}
std::string AngleItemText(int) {
    return {};
}

}  // namespace kavo::engine
