// The main window's rules with friction on the planes, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kavo/engine/FrictionTexts.h"
#include "kavo/session/Session.h"

namespace {

using kavo::engine::FrictionCoefficients;
using kavo::engine::Message;
using kavo::languages::Language;
using kavo::session::GraphDrawing;
using kavo::session::Session;
using kavo::session::SessionView;

constexpr double kPi = 3.14159265358979;

// 10, 20 and 30 kg at 30° and 60°, friction on with the boxes as they start (µk 0.2, µs 0.3).
const SessionView& SolveWithFriction(Session& s) {
    s.TypeMass(0, "10");
    s.TypeMass(1, "20");
    s.TypeMass(2, "30");
    s.ChooseAngle(0, "30");
    s.ChooseAngle(2, "60");
    s.SetFriction(true);
    return s.Calculate();
}

// 10 kg alone on a 20° plane with µ 0.5, which holds it.
const SessionView& SolveHeldMass(Session& s) {
    s.SwitchPlane(1, false);
    s.SwitchPlane(2, false);
    s.TypeMass(0, "10");
    s.ChooseAngle(0, "20");
    s.SetFriction(true);
    s.TypeFrictionCoefficient(0, false, "0.5");
    s.TypeFrictionCoefficient(0, true, "");
    return s.Calculate();
}

TEST(SessionFriction, TheCheckBoxRewritesTheEquationsAndWithdrawsTheResults) {
    Session s;
    s.TypeMass(0, "10");
    s.TypeMass(1, "20");
    s.TypeMass(2, "30");
    const SessionView& plain = s.Calculate();
    ASSERT_TRUE(plain.motionPanelOn);
    const std::string plainResults = plain.resultsText;

    const SessionView& on = s.SetFriction(true);
    EXPECT_TRUE(on.friction.on);
    EXPECT_FALSE(on.motionPanelOn);
    EXPECT_TRUE(on.resultsText.empty());
    EXPECT_FALSE(on.saveOffered);
    EXPECT_EQ(on.equations[0], "T1 - F1x - Fr1 = m1 · a");

    // "Calc" writes what the engine writes with the boxes' coefficients.
    kavo::engine::Problem problem;
    const auto expected = kavo::engine::CalculateWithFriction(
        problem, {{{"10", "45"}, {"20", ""}, {"30", "45"}}},
        {FrictionCoefficients{0.2, 0.3}, FrictionCoefficients{0.2, 0.3},
         FrictionCoefficients{0.2, 0.3}});
    const SessionView& solved = s.Calculate();
    EXPECT_EQ(solved.resultsText, expected.resultsText);
    EXPECT_EQ(solved.accelCaption, expected.accelCaption);
    EXPECT_EQ(s.Problem().Accel, expected.solution.accel);

    // Off again: the frictionless texts come back.
    s.SetFriction(false);
    EXPECT_EQ(s.View().equations[0], "T1 - F1x  = m1 · a");
    EXPECT_EQ(s.Calculate().resultsText, plainResults);
}

TEST(SessionFriction, ARefusedCoefficientStopsCalcWithItsMessage) {
    Session s;
    SolveWithFriction(s);
    ASSERT_TRUE(s.View().motionPanelOn);
    // A coefficient typed withdraws the results; µs below µk is refused at "Calc".
    const SessionView& typed = s.TypeFrictionCoefficient(2, true, "0.1");
    EXPECT_FALSE(typed.motionPanelOn);
    EXPECT_EQ(typed.friction.staticText[2], "0.1");
    const SessionView& refused = s.Calculate();
    EXPECT_FALSE(refused.motionPanelOn);
    EXPECT_TRUE(refused.resultsText.empty());
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0],
              (Message{"El coeficiente estático, 0.1, no puede ser menor que el cinético, 0.2",
                       "Coeficientes de rozamiento no permitidos"}));
    // The plane switched off takes no part: its boxes are not read.
    EXPECT_TRUE(s.SwitchPlane(2, false).messages.empty());
    EXPECT_TRUE(s.Calculate().motionPanelOn);
}

TEST(SessionFriction, TheMotionStopsAndTheAnimationEndsWhereFrictionHoldsIt) {
    Session s;
    ASSERT_TRUE(SolveHeldMass(s).motionPanelOn);
    EXPECT_EQ(s.View().accelCaption, "a = 0 m/s²");
    s.TypeInitialVelocity("-1");
    s.TypeTime("5");
    const SessionView& at5 = s.UpdateMotion();
    // a = g (0.5 cos 20° - sin 20°) = 1.254 m/s² brakes it: it stops at 0.797 s, 0.399 m down.
    EXPECT_EQ(at5.velocityText, "0");
    EXPECT_EQ(at5.displacementText, "-0.4");
    for (const auto& graph : at5.graphs) {
        EXPECT_EQ(graph.drawing, GraphDrawing::Curve);
        ASSERT_TRUE(graph.friction);
        ASSERT_TRUE(graph.friction->stopTime);
        EXPECT_NEAR(*graph.friction->stopTime, 0.797, 1e-3);
    }

    s.PlayOrPause(0);
    const SessionView& end = s.Frame(50);
    EXPECT_TRUE(end.animation.ended);
    EXPECT_EQ(end.timeText, "0.8");
    EXPECT_EQ(end.animation.endMessage,
              "El rozamiento mantiene los cuerpos en reposo desde t = 0.8 s");
    ASSERT_TRUE(end.travel);
    EXPECT_NEAR(*end.travel, -0.399, 1e-3);
    EXPECT_EQ(s.SetLanguage(Language::English).animation.endMessage,
              "Friction holds the bodies at rest from t = 0.8 s");
}

// The figure draws each body's friction while results stand: the static friction that holds
// the mass after "Calc", the kinetic one while the animation shows it sliding, none once the
// results are withdrawn.
TEST(SessionFriction, TheFigureShowsTheFrictionOfTheMomentShown) {
    Session s;
    SolveHeldMass(s);
    const SessionView& held = s.View();
    ASSERT_TRUE(held.figure.frictionN[0]);
    EXPECT_NEAR(*held.figure.frictionN[0], 10 * 9.81 * std::sin(20 * kPi / 180), 1e-9);
    EXPECT_FALSE(held.figure.frictionN[1]);
    EXPECT_FALSE(held.figure.frictionN[2]);
    EXPECT_NE(held.figureDescription.find("Fr1"), std::string::npos) << held.figureDescription;

    s.TypeInitialVelocity("-1");
    s.PlayOrPause(0);
    const SessionView& sliding = s.Frame(0.3);
    ASSERT_TRUE(sliding.travel);
    ASSERT_TRUE(sliding.figure.frictionN[0]);
    EXPECT_NEAR(*sliding.figure.frictionN[0], 0.5 * 10 * 9.81 * std::cos(20 * kPi / 180), 1e-9);

    const unsigned drawn = s.View().figureDrawn;
    const SessionView& withdrawn = s.TypeMass(0, "12");
    EXPECT_FALSE(withdrawn.figure.frictionN[0]);
    EXPECT_GT(withdrawn.figureDrawn, drawn);
    EXPECT_EQ(withdrawn.figureDescription.find("Fr1"), std::string::npos);
}

TEST(SessionFriction, LanguageAndSavedProblemKeepTheFriction) {
    Session s;
    SolveWithFriction(s);
    const SessionView& english = s.SetLanguage(Language::English);
    EXPECT_NE(english.resultsText.find("\r\nFriction:\r\n"), std::string::npos);
    EXPECT_EQ(english.resultsText, english.calculatedResults);

    kavo::engine::ProblemRecord record;
    s.ComposeProblemText(record, Language::English);
    EXPECT_NE(record.statement.find("m1 = 10 kg, plane angle = 30°, µk = 0.2, µs = 0.3\r\n"),
              std::string::npos)
        << record.statement;
    EXPECT_EQ(record.results, "\r\n" + english.resultsText + "\r\n");
}

}  // namespace
