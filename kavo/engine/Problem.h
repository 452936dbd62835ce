// The problem of up to three bodies on a left inclined plane (0), a table (1) and a right
// inclined plane (2), joined by strings over the table's edges, without friction.
//
// Every body feels the pull of its weight along its plane, W·sin(angle); the strings make
// the bodies move together, so for the whole system
//     (m3·g·sin b) - (m1·g·sin a) = (m1 + m2 + m3) · a,
// positive a meaning body 3 goes down its plane (clockwise in the figure). The string
// tensions follow from the equations of bodies 1 and 3 alone:
//     T1 = m1·g·sin a + m1·a,   T2 = m3·g·sin b - m3·a.
// The horizontal body enters only through the total mass. A plane that does not take part
// drops out of the sums (its mass and angle are kept for when it comes back).
//
// The engine never touches widgets: the window passes the texts of its controls and gets
// back the texts to show and the messages to show (UTF-8), in the interface language it
// is given (Spanish unless told otherwise).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "kavo/languages/Language.h"

namespace kavo::engine {

inline constexpr double kGravity = 9.81;  // m/s²
inline constexpr double kSmallestAngleDeg = 5;
inline constexpr double kLargestAngleDeg = 90;
inline constexpr int kPlaneCount = 3;
inline constexpr int kLeftPlane = 0;
inline constexpr int kHorizontalPlane = 1;
inline constexpr int kRightPlane = 2;

// The whole program-wide problem state, with the start-up defaults.
struct Problem {
    std::array<double, 3> Mass{0, 0, 0};          // kg, as last read from the mass boxes
    std::array<double, 3> Angle{45, 0, 45};       // degrees; Angle[1] is always 0
    std::array<double, 3> Weight{0, 0, 0};        // N
    std::array<double, 3> WeightAlong{0, 0, 0};   // N, along the plane
    std::array<double, 3> WeightAcross{0, 0, 0};  // N, across the plane
    std::array<double, 4> Force{0, 0, 0, 0};      // N: F1, T1, T2, F3
    double TotalMass = 0;                         // kg, over the planes that take part
    double Accel = 0;                             // m/s², positive when body 3 moves down
    // "1"/"0" for the horizontal and the right plane taking part: "11", "10", "01", "00".
    std::string CaseCode = "11";
    // The plane check boxes; OpPla[0] (the left plane) is always true.
    std::array<bool, 3> OpPla{true, true, true};
    // The symbolic name of each force in the results; slots 0 and 3 are rewritten by
    // WriteEquations, slots 1 and 2 never change.
    std::array<std::string, 4> ForceText{"", "T1", "T2", ""};
};

// A message for the window to show in a plain box with an OK button and no icon.
struct Message {
    std::string text;
    std::string title;

    bool operator==(const Message&) const = default;
};

// The texts of one plane's controls: the mass box IdM(i) and the angle box LstA(i)
// (angleText is ignored for the horizontal plane).
struct PlaneInput {
    std::string massText;
    std::string angleText;
};

// What the plane's forces frame PF(i) shows. When forcesShown is false the frame is
// hidden and the three texts are empty (the boxes may keep their old texts meanwhile).
// along and across stay empty for the horizontal plane, which has no such boxes.
struct PlaneDisplay {
    bool forcesShown = false;
    std::string weight;  // IdP(i)
    std::string along;   // IdPx(i)
    std::string across;  // IdPy(i)

    bool operator==(const PlaneDisplay&) const = default;
};

// Shortest decimal form of a number, preceded by a blank unless it is negative: " 95",
// " 22.5", "-3". Used by the angle messages.
std::string SignedNumberText(double value);

// nullopt when 5 <= angleDeg <= 90; otherwise the "angle not allowed" message in the
// language (AngleNotAllowedMessage).
std::optional<Message> CheckAngle(double angleDeg,
                                  languages::Language language = languages::Language::Spanish);

// Reads plane i from its box texts and updates Mass[i] (stored even when refused, 0 for a
// text without a number), Weight[i], Angle[i] (only when the angle is accepted) and the
// weight components. Returns true and fills display when the plane's data are valid;
// on false display.forcesShown is false and message holds the angle message when the
// angle was out of range (else nullopt). A mass or angle beyond the double range, or a
// mass whose weight is not finite, is refused like any other non-number.
bool ReadPlane(Problem& problem, int plane, const PlaneInput& input, PlaneDisplay& display,
               std::optional<Message>& message,
               languages::Language language = languages::Language::Spanish);

// Reads, in order, every plane that takes part and sums TotalMass. False at the first
// refused plane (later planes are not read), when the total is 0, or when the solution
// would not be finite (Force and Accel are then left as they were). displays[i] is set
// for each plane that was read and nullopt for the others; message as for ReadPlane.
bool CheckData(Problem& problem, const std::array<PlaneInput, 3>& inputs,
               std::array<std::optional<PlaneDisplay>, 3>& displays,
               std::optional<Message>& message,
               languages::Language language = languages::Language::Spanish);

// Sets Force[0..3] and Accel; only after CheckData returned true.
void Solve(Problem& problem);

}  // namespace kavo::engine
