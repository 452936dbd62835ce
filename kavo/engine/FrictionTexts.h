// The texts of a problem with friction on the planes, beside the frictionless ones of Texts.h:
// the results box with each body's normal and friction force and whether the system moves,
// the symbolic equations with the friction terms, the saved statement and results, and the
// refusal of a typed coefficient. With friction off the window keeps using Texts.h, so its
// texts stay exactly as they are.
//
// In the equations "Fr1", "Fr2", "Fr3" stand for the size of each body's friction force; the
// sign in front of it is the sense in which it acts (a positive force pulls body 3 down its
// plane). The coefficients are written with the micro sign "µ", which Windows-1252 holds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Friction.h"
#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#include "kavo/languages/Language.h"

namespace kavo::engine {

using FrictionCoefficientsPerPlane = std::array<FrictionCoefficients, 3>;

// A plane's μk and μs boxes read as the mass boxes are (a "," or "." point, leading blanks).
// One value given and the other box empty serves as both.
struct CoefficientsReading {
    std::optional<FrictionCoefficients> mu;  // nullopt when refused
    std::optional<Message> message;          // the refusal, in the language
};

CoefficientsReading ReadFrictionCoefficients(
    std::string_view kineticText, std::string_view staticText,
    languages::Language language = languages::Language::Spanish);

// "µ = 0.2" when both coefficients are equal, else "µk = 0.2, µs = 0.3".
std::string CoefficientsText(const FrictionCoefficients& mu);

// The results box for the solved problem (after CalculateWithFriction): rewrites ForceText[0]
// and [3] as WriteEquations does.
std::string WriteEquationsWithFriction(Problem& problem, const FrictionCoefficientsPerPlane& mu,
                                       const FrictionSolution& solution,
                                       languages::Language language = languages::Language::Spanish);

// The symbolic equations with the friction terms, written for a motion in the positive sense
// ("T1 - F1x - Fr1 = m1 · a", ΣFr the sum in the system's equation); the same labels as
// WriteSymbolicEquations.
SymbolicEquations WriteSymbolicEquationsWithFriction(const Problem& problem);

struct FrictionCalculation : Calculation {
    FrictionSolution solution;  // from rest, on success
};

// "Calc" with friction: CheckData, the static check from rest, Force and Accel of the problem
// set from it, and the results box. A coefficient out of its range gives its refusal; masses
// the friction cannot take (a negative one, an overflow) give the data-refused message.
FrictionCalculation CalculateWithFriction(
    Problem& problem, const std::array<PlaneInput, 3>& inputs,
    const FrictionCoefficientsPerPlane& mu,
    languages::Language language = languages::Language::Spanish);

// ComposeProblemText for a problem with friction: each mass line gains its plane's
// coefficients, the question asks for the normal and friction forces and whether it moves,
// and an empty results box gives a second line with each body's forces and the state.
void ComposeProblemTextWithFriction(const Problem& problem, const FrictionCoefficientsPerPlane& mu,
                                    const FrictionSolution& solution,
                                    const ProblemWindowTexts& window, ProblemRecord& record,
                                    languages::Language language = languages::Language::Spanish);

}  // namespace kavo::engine
