// What the desktop engine gives for one problem, as JSON for the browser test to hold the
// page against: the results and messages of Calc, the figure's drawing calls after it, the
// graphs at 5 s, and where and when the animation from rest stops with the figure there.
//
//   kavo_page_reference LANGUAGE M1 M2 M3 ALPHA BETA TABLE RIGHT
// LANGUAGE 0 English, 1 Catalan, 2 Spanish; TABLE and RIGHT 1 or 0.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Inputs.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/FigureMotion.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/figure/RecordingCanvas.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/numbers/Numbers.h"

namespace {

using namespace kavo;

// Makes a JSON string. Quotes, backslashes, LF and CR are escaped and other bytes pass unchanged,
// so the text must be UTF-8 without further control characters for the result to be valid JSON.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Seventeen significant digits bring a double back to the same value when read, so printing adds
// no difference to the comparison. The longest results, such as -1.7976931348623157e+308, have 24
// characters and fit the buffer. The value must be finite, as JSON has no infinity or NaN.
std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// One number with red in the high byte: 255, 128, 0 gives 16711680 + 32768 + 0 = 16744448. Each
// part must lie in 0 to 255, or it would run into its neighbour.
int Packed(figure::Rgb c) {
    return (c.r << 16) | (c.g << 8) | c.b;
}

// The calls since the last Clear, one array a call, in the page's record order.
std::string Record(const figure::RecordingCanvas& canvas) {
    std::string out = "[";
    bool first = true;
    for (const figure::DrawCall& c : canvas.SinceClear()) {
        out += first ? "" : ",";
        first = false;
        // Every call writes the same fourteen fields, whatever its kind, so a position means the
        // same in each array. A field added or moved here must change in the page's record too.
        out += "[" + std::to_string(static_cast<int>(c.kind)) + "," + Number(c.a.x) + "," +
               Number(c.a.y) + "," + Number(c.b.x) + "," + Number(c.b.y) + "," + Number(c.radius) +
               "," + std::to_string(Packed(c.colour)) + "," + std::to_string(Packed(c.fill)) + "," +
               std::to_string(c.width) + "," + Quoted(c.text) + "," + Number(c.scale.left) + "," +
               Number(c.scale.top) + "," + Number(c.scale.width) + "," + Number(c.scale.height) +
               "]";
    }
    return out + "]";
}

// Drops each CR, which turns CR LF into LF. A CR on its own would vanish without leaving a line
// break.
std::string PlainLineEnds(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r') {
            out += c;
        }
    }
    return out;
}

languages::TextId StopText(figure::TravelEnd end) {
    // Without a default label the compiler can warn when an end is added to the enum and has no
    // text here. The return after the switch is for a value outside the enum.
    switch (end) {
        case figure::TravelEnd::Pulley:
            return languages::TextId::StopAtPulley;
        case figure::TravelEnd::PlaneFoot:
            return languages::TextId::StopAtPlaneFoot;
        case figure::TravelEnd::PlaneTop:
            return languages::TextId::StopAtPlaneTop;
        case figure::TravelEnd::TableEnd:
            return languages::TextId::StopAtTableEnd;
        case figure::TravelEnd::FigureEdge:
            return languages::TextId::StopAtFigureEdge;
    }
    return languages::TextId::StopAtPulley;
}

}  // namespace

// Gathers the whole JSON object in one string and prints it last, so a wrong count of arguments
// leaves standard output empty. Data that Calc refuses is not a failure of the program: it still
// exits with 0, and "ok" tells the difference.
int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr, "usage: %s LANGUAGE M1 M2 M3 ALPHA BETA TABLE RIGHT\n", argv[0]);
        return 2;
    }
    const auto language = static_cast<languages::Language>(std::atoi(argv[1]));
    // Only the exact text "1" switches a plane on; anything else, "true" included, counts as off.
    const bool table = std::string(argv[7]) == "1";
    const bool right = std::string(argv[8]) == "1";

    engine::Problem problem;
    std::vector<engine::Message> messages;
    engine::SwitchPlane(problem, engine::kHorizontalPlane, table);
    engine::SwitchPlane(problem, engine::kRightPlane, right);
    // The left plane takes ALPHA from argv[5] and the right one BETA from argv[6]; the horizontal
    // plane has no angle to choose. The messages given here stay ahead of those of Calculate in
    // the list.
    for (const int plane : {engine::kLeftPlane, engine::kRightPlane}) {
        const engine::AngleChoice choice =
            engine::ChooseAngle(problem, plane, argv[plane == 0 ? 5 : 6], language);
        if (choice.message) {
            messages.push_back(*choice.message);
        }
    }
    // In plane order: left, horizontal, right. The masses and angles are handed on as text, and
    // the horizontal plane's angle is left empty.
    const std::array<engine::PlaneInput, 3> inputs{engine::PlaneInput{argv[2], argv[5]},
                                                   engine::PlaneInput{argv[3], ""},
                                                   engine::PlaneInput{argv[4], argv[6]}};
    const engine::Calculation calc = engine::Calculate(problem, inputs, language);
    messages.insert(messages.end(), calc.messages.begin(), calc.messages.end());

    // Filled from the problem after Calculate, not from the arguments, so the figure shows what
    // the engine made of them. Angle and OpPla are indexed by plane, 0 left, 1 horizontal and 2
    // right.
    figure::FigureInput input;
    input.alphaDeg = problem.Angle[0];
    input.betaDeg = problem.Angle[2];
    input.horizontalPlaneUsed = problem.OpPla[1];
    input.rightPlaneUsed = problem.OpPla[2];
    input.caseCode = problem.CaseCode;
    const figure::FigureLayout layout = figure::DesignedFigureLayout();
    // The page, like the window, has drawn once at start-up: later drawings are 2 wide.
    figure::RecordingCanvas drawn(figure::kFigureScale, figure::kMassColour);
    figure::RedrawFigure(drawn, layout, figure::FigureInput{});
    figure::RedrawFigure(drawn, layout, input);

    // When "ok" is false the results are an empty text and the keys for the graphs and the stop
    // are left out, so a reader must look at "ok" first.
    std::string out = "{\"ok\":" + std::string(calc.ok ? "true" : "false");
    out += ",\"results\":" + Quoted(calc.ok ? PlainLineEnds(calc.resultsText) : "");
    out += ",\"messages\":[";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        out += (i ? "," : "") + std::string("{\"text\":") + Quoted(messages[i].text) +
               ",\"title\":" + Quoted(messages[i].title) + "}";
    }
    out += "],\"figure\":" + Record(drawn);

    if (calc.ok) {
        // The graphs at 5 s, typed right after Calc.
        std::array<figure::GraphScale, 2> scales{figure::kDesignedGraphScale,
                                                 figure::kDesignedGraphScale};
        figure::RecordingCanvas velocity(figure::kDesignedGraphScale, {0, 0, 0});
        figure::RecordingCanvas displacement(figure::kDesignedGraphScale,
                                             figure::kDisplacementGraphFill);
        // Set before anything is drawn, since the grid and the curve of a graph both work from the
        // same scale.
        scales[0].width = scales[1].width = 100;
        figure::DrawGraphGrid(velocity, scales[0]);
        figure::DrawGraphGrid(displacement, scales[1]);
        figure::VelocityGraph(velocity, scales[0], 0, problem.Accel, 5);
        figure::DisplacementGraph(displacement, scales[1], 0, problem.Accel, 5);
        out += ",\"velocityGraph\":" + Record(velocity);
        out += ",\"displacementGraph\":" + Record(displacement);

        // The animation from rest.
        const auto stop = figure::FirstStop(figure::RoomForTravel(layout, input), 0, problem.Accel);
        // Without a stop the animation runs to the horizon, and the message then names only the
        // time and no body.
        const double endS = stop ? stop->timeS : figure::kMotionHorizonS;
        const std::string time = numbers::FormatPattern(endS, "##0.##");
        // limit.body counts from 0 and the message from 1, so body 0 is "m1".
        const std::string message =
            stop ? languages::Fill(languages::Text(StopText(stop->limit.end), language),
                                   {"m" + std::to_string(stop->limit.body + 1), time})
                 : languages::Fill(languages::Text(languages::TextId::StopAtTimeEnd, language),
                                   {time});
        double shown = 0;
        // The figure is placed at the time read back from the text, not at endS, so it matches the
        // "stopTime" written beside it even where the pattern has cut decimals.
        numbers::ParseTypedNumber(time, shown);
        // Uses the same canvas as the drawing after Calc, whose record is already in the output by
        // now; that record has to be taken before this call.
        figure::RedrawFigureAtTravel(drawn, layout, input,
                                     engine::Displacement(0, problem.Accel, shown));
        out += ",\"stopTime\":" + Quoted(time) + ",\"stopMessage\":" + Quoted(message);
        out += ",\"stopFigure\":" + Record(drawn);
    }
    // The closing brace is added here, so the object ends once with or without results. The text
    // goes through %s so that a percent sign in it is not read as a format.
    std::printf("%s}\n", out.c_str());
    return 0;
}
