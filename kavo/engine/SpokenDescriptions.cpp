/*
 * Builds the sentences that stand in for the figure and the two motion graphs from catalogue
 * templates. The figure's text joins three parts in order: the bodies in use, the motion or the
 * lack of a solution, and the friction arrows if there are some. The graph sentences take the box
 * texts, trimmed, and calculate nothing.
 */
#include "kavo/engine/SpokenDescriptions.h"

#include <cmath>
#include <vector>

#include "kavo/engine/NumberText.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/Fill.h"
#include "kavo/numbers/Numbers.h"

namespace kavo::engine {

namespace {

using languages::Language;
using languages::TextId;

std::string Words(TextId id, Language language) {
    return std::string(languages::Text(id, language));
}

// "a", "a and b", "a, b and c".
std::string JoinedList(const std::vector<std::string>& parts, Language language) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // The separator goes ahead of each part but the first: of three parts, the second gets
            // the comma (2 is not 3) and the third gets the "and".
            joined += Text(i + 1 == parts.size() ? TextId::ListAnd : TextId::ListComma, language);
        }
        joined += parts[i];
    }
    return joined;
}

// Strips blanks only, at both ends: " 2.5 " has first 1 and last 3, hence 3 characters. A text of
// blanks alone becomes empty, which the graph descriptions take as nothing drawn.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// " Friction arrows: Fr1 of 2.5 N up its plane and Fr2 of 1 N to the left.", or nothing.
std::string DescribeFriction(const std::array<std::optional<double>, 3>& friction,
                             Language language) {
    std::vector<std::string> arrows;
    for (std::size_t i = 0; i < friction.size(); ++i) {
        if (!friction[i] || !std::isfinite(*friction[i])) {
            continue;
        }
        const double force = *friction[i];
        const std::string size = numbers::FormatPattern(std::fabs(force), "#0.###");
        // Tested as text rather than as a number, so a tiny force whose size is written as 0 is
        // left out too.
        if (size == "0") {
            continue;
        }
        // This choice suits body 1. For body 3 up and down change places, because the positive
        // direction runs up the left plane, right along the table and down the right plane: a
        // force of -2 points down for body 1, left for body 2 and up for body 3.
        TextId id = force > 0 ? TextId::FigureFrictionUpPlane : TextId::FigureFrictionDownPlane;
        if (i == 1) {
            id = force > 0 ? TextId::FigureFrictionRight : TextId::FigureFrictionLeft;
        } else if (i == 2) {
            id = force > 0 ? TextId::FigureFrictionDownPlane : TextId::FigureFrictionUpPlane;
        }
        arrows.push_back(languages::Fill(languages::Text(id, language),
                                         {std::to_string(i + 1), size}, language));
    }
    if (arrows.empty()) {
        return {};
    }
    // The blank parts this sentence from the one before it; without arrows not even the blank is
    // added.
    return ' ' + languages::Fill(languages::Text(TextId::FigureFrictionArrows, language),
                                 {JoinedList(arrows, language)});
}

std::string DescribeBodiesAndMotion(const Problem& problem, bool solved, Language language) {
    std::vector<std::string> bodies;
    // The left body is listed without a test, so the list is never empty and a size of 1 means
    // that it is alone.
    bodies.push_back(languages::Fill(languages::Text(TextId::FigureLeftBody, language),
                                     {ShortestNumberText(problem.Angle[kLeftPlane])}));
    if (problem.OpPla[kHorizontalPlane]) {
        bodies.push_back(Words(TextId::FigureTableBody, language));
    }
    if (problem.OpPla[kRightPlane]) {
        bodies.push_back(languages::Fill(languages::Text(TextId::FigureRightBody, language),
                                         {ShortestNumberText(problem.Angle[kRightPlane])}));
    }
    std::string text = languages::Fill(
        languages::Text(bodies.size() == 1 ? TextId::FigureOneBody : TextId::FigureBodies,
                        language),
        {JoinedList(bodies, language)});
    text += ' ';
    // Accel may still hold an earlier solution, so it is not read unless the caller says the
    // problem is solved.
    if (!solved) {
        return text + Words(TextId::FigureNotSolved, language);
    }
    // The size as the acceleration's caption writes it; a size that shows as 0 is balance.
    const std::string size = numbers::FormatPattern(std::fabs(problem.Accel), "#0.###");
    if (size == "0") {
        return text + Words(TextId::FigureBalanced, language);
    }
    // The size has lost its sign, which the choice of sentence tells instead: -1.5 becomes 1.5 to
    // the left.
    return text + languages::Fill(languages::Text(problem.Accel > 0 ? TextId::FigureAccelRight
                                                                    : TextId::FigureAccelLeft,
                                                  language),
                                  {size});
}

}  // namespace

std::string DescribeFigure(const Problem& problem, bool solved, Language language,
                           const std::array<std::optional<double>, 3>& friction) {
    return DescribeBodiesAndMotion(problem, solved, language) +
           DescribeFriction(friction, language);
}

std::string DescribeVelocityGraph(std::string_view timeText, std::string_view initialVelocityText,
                                  std::string_view velocityText, Language language) {
    // The time and the velocity decide whether a graph is described; the initial velocity has no
    // say in it.
    if (Trimmed(timeText).empty() || Trimmed(velocityText).empty()) {
        return Words(TextId::GraphNoTime, language);
    }
    return languages::Fill(languages::Text(TextId::VelocityGraphShows, language),
                           {Trimmed(timeText), Trimmed(initialVelocityText), Trimmed(velocityText)},
                           language);
}

std::string DescribeDisplacementGraph(std::string_view timeText, std::string_view displacementText,
                                      Language language) {
    if (Trimmed(timeText).empty() || Trimmed(displacementText).empty()) {
        return Words(TextId::GraphNoTime, language);
    }
    return languages::Fill(languages::Text(TextId::DisplacementGraphShows, language),
                           {Trimmed(timeText), Trimmed(displacementText)});
}

}  // namespace kavo::engine
