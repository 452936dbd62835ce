// What the browser page shows and how it reacts: the main window's problem, motion panel and
// animation, kept as plain values and drawn through Canvas, so the page's script only sends
// what the user did and shows the view it gets back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kavo/engine/Problem.h"
#include "kavo/engine/Texts.h"
#include "kavo/figure/Canvas.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/languages/Language.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::web {

// The animation's speeds, as the speed list offers them.
inline constexpr std::array<double, 4> kSpeeds{0.5, 1, 2, 5};
inline constexpr int kRealTimeSpeed = 1;

struct PageView {
    std::array<engine::PlaneDisplay, 3> planes;
    std::array<bool, 3> planeUsed{true, true, true};
    std::string results;  // line ends as "\n"
    std::string accel;
    std::array<std::string, 4> equations;
    bool secondEquation = true;
    bool thirdEquation = true;
    bool motionShown = false;
    std::string initialVelocity = "0";
    std::string time;
    int timeBar = 0;
    std::string velocity;
    std::string displacement;
    bool playing = false;
    std::string stopMessage;
    std::vector<engine::Message> messages;  // to show now, in order
};

class WebPage {
  public:
    WebPage(figure::Canvas& figure, figure::Canvas& velocityGraph,
            figure::Canvas& displacementGraph, std::uint64_t seed);

    void SetLanguage(languages::Language language);
    languages::Language Language() const { return language_; }

    // Each reaction returns the view after it; messages are those it raised.
    PageView MassTyped(int plane, const std::string& text);
    PageView PlaneSwitched(int plane, bool on);
    PageView AngleChosen(int plane, const std::string& text);
    // A typed angle that is not chosen yet: Calc reads it as it stands.
    void AngleTyped(int plane, const std::string& text);
    // New masses for the planes in use; their texts are then in MassTexts().
    PageView GenerateMasses();
    PageView Calculate();
    PageView MotionEntered(const std::string& initialVelocity, const std::string& time);
    PageView TimeBarMoved(int position);
    PageView PlayOrPause(double clockS);
    PageView SetSpeed(int index, double clockS);
    // One animation frame at the clock; does nothing when not playing.
    PageView Frame(double clockS);
    // Draws everything again (a new device pixel ratio).
    void Redraw();

    const std::array<std::string, 3>& MassTexts() const { return massTexts_; }
    const std::array<std::string, 3>& AngleTexts() const { return angleTexts_; }
    PageView View();

  private:
    figure::FigureInput FigureInputNow() const;
    std::array<engine::PlaneInput, 3> Inputs() const;
    void ReadPlane(int plane);
    void ResetResults();
    void ShowMotionPanel(bool on);
    void UpdateMotion();
    void ClearMotionResults();
    void RedrawFigure();
    void DrawGraphs(bool withCurves);
    void EndAnimation();
    void Pause();
    void ShowAnimationEnd();
    std::string StopMessage() const;

    figure::Canvas& figure_;
    figure::Canvas& velocityGraph_;
    figure::Canvas& displacementGraph_;
    numbers::Random random_;
    languages::Language language_ = languages::kStartLanguage;
    engine::Problem problem_;
    figure::FigureLayout layout_ = figure::DesignedFigureLayout();
    std::array<figure::GraphScale, 2> graphScale_{figure::kDesignedGraphScale,
                                                  figure::kDesignedGraphScale};

    std::array<std::string, 3> massTexts_;
    std::array<std::string, 3> angleTexts_{"45", "", "45"};
    std::array<engine::PlaneDisplay, 3> planes_;
    std::string results_;
    std::array<std::string, 4> equations_;
    engine::SymbolicEquations symbolic_;
    bool motionShown_ = false;
    std::string initialVelocity_ = "0";
    std::string time_;
    int timeBar_ = 0;
    std::string velocity_;
    std::string displacement_;
    std::vector<engine::Message> messages_;

    struct Animation {
        bool shown = false;
        bool playing = false;
        bool ended = false;
        double travel = 0;
        double fromTimeS = 0;
        double fromClockS = 0;
        double endTimeS = 0;
        int speed = kRealTimeSpeed;
        std::optional<figure::MotionStop> stop;
    } animation_;
};

}  // namespace kavo::web
