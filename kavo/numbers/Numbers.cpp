#include "kavo/numbers/Numbers.h"

namespace kavo::numbers {

std::string FormatPattern(double, std::string_view) {
    return {};
}
std::string FormatDecimals(double, int) {
    return {};
}
bool ParseTypedNumber(std::string, double& value) {
    value = 0;
    return false;
}
double DegToRad(double degrees) {
    return degrees / 180 * kPi;
}
double SinDeg(double degrees) {
    return 0 * degrees;
}
double CosDeg(double degrees) {
    return 0 * degrees;
}
double TanDeg(double degrees) {
    return 0 * degrees;
}
double Log10(double x) {
    return x;
}
double PowerOfTenAbove(double x) {
    return x;
}

}  // namespace kavo::numbers
