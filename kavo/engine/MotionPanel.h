// The pure half of the motion panel: reading Vo and t, the velocity and displacement
// texts, where the time bar goes, and the captions. The graphs are drawn elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavo/engine/Friction.h"

namespace kavo::engine {

inline constexpr int kTimeBarMax = 1000;  // tenths of a second

struct MotionReadout {
    // False when either text is refused, or the velocity or displacement is not finite.
    // A refused text changes nothing in the panel.
    bool accepted = false;
    // Both texts are numbers but the results are not finite (t = -1e308): the results shown
    // for an earlier time no longer hold, so V, DX and the graphs are emptied.
    bool clearResults = false;
    double initialVelocity = 0;     // m/s
    double time = 0;                // s
    std::string velocityText;       // IdV, "##0.#"
    std::string displacementText;   // IdDX, "##0.#"
    bool addMotionVisible = false;  // OpAdd shows while t > 0
    // Where the bar goes: round(10 t) for t <= 100, 1000 above. nullopt for a negative
    // time, which the bar cannot show: it stays, and the typed time and its results stay
    // shown. When the position differs from the bar's, the window moves the bar, whose
    // reaction rewrites IdT (TimeTextForBar) and reads the motion again.
    std::optional<int> barPosition;
};

// UpdateMotion's reading of the IdV0 and IdT texts with the last calculation's Accel.
MotionReadout ReadMotion(std::string_view initialVelocityText, std::string_view timeText,
                         double accel);

// ReadMotion with friction: V and X at t follow the piecewise motion from the typed Vo, which
// stops at v = 0 and then stays or turns (MotionWithFriction). A system the friction solve
// refuses is not accepted. motion, when given, receives the motion read.
MotionReadout ReadMotionWithFriction(std::string_view initialVelocityText,
                                     std::string_view timeText, const FrictionSystem& system,
                                     FrictionMotion* motion = nullptr);

// The bar position for a time t >= 0 (nullopt below 0).
std::optional<int> TimeBarPosition(double timeS);

// The IdT text for a bar position: position / 10 by "##0.#".
std::string TimeTextForBar(int position);

// The EtA caption: "a = " + Accel by "#0.###" + " m/s²".
std::string AccelCaption(double accel);

}  // namespace kavo::engine
