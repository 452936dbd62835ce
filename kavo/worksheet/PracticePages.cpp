/*
 * Builds an HTML page for each problem of a sheet and writes the pages into an existing folder.
 * WritePracticePages checks the folder, then gets a name from PracticePageName and the text from
 * PracticePage for one problem after another, stopping at the first file that fails. PracticePage
 * has the figure drawn on an SvgCanvas, which gathers markup in a string, and joins that with the
 * escaped texts. The value and tolerance of an answer travel in data attributes, which the page's
 * script reads when a button is pressed.
 */
#include "kavo/worksheet/PracticePages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "kavo/figure/Canvas.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/SvgCanvas.h"
#include "kavo/files/SafeFile.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"
#include "kavo/languages/LanguageSetting.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

using languages::TextId;
namespace fs = std::filesystem;

// Text for the page: markup characters as entities, what is not UTF-8 as U+FFFD, the
// engine's CR of its line ends left out.
std::string Escaped(std::string_view text) {
    // Carriage returns go before the escaping, so "a\r\nb" reaches XmlEscaped as "a\nb" and the
    // line feed still breaks the line inside a pre element.
    std::string plain;
    for (const char c : text) {
        if (c != '\r') {
            plain += c;
        }
    }
    return figure::XmlEscaped(plain);
}

// Six significant figures without trailing zeros: 151.0 gives "151" and 100.66667 gives "100.667".
// SVG needs a decimal point, so this counts on a C numeric locale that prints one.
std::string Number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

// The buffer holds the #, six digits and the terminator, so each channel must be within 0 to 255:
// 128, 96, 0 gives "#806000".
std::string Hex(figure::Rgb c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

// The figure as SVG in the figure box's pixels: lines of one colour and width in a row
// become one path.
class SvgCanvas final : public figure::Canvas {
  public:
    explicit SvgCanvas(figure::UserScale scale) : scale_(scale) {}

    // The last LineTo may have left its path open, so it is closed before the body is wrapped. The
    // width is twice that of the viewBox, 604 for a box 302 wide, and with no height given the
    // browser keeps the viewBox's proportions.
    std::string Svg(std::string_view label) {
        EndPath();
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"" +
               Escaped(label) + "\" viewBox=\"0 0 " + std::to_string(figure::kFigureWidthPx) + " " +
               std::to_string(figure::kFigureHeightPx) + "\" width=\"" +
               std::to_string(figure::kFigureWidthPx * 2) + "\" font-family=\"Liberation Sans, " +
               "Arial, sans-serif\" font-size=\"11\">" + body_ + "</svg>";
    }

    // The current point is kept in user units and body_ in pixels, so a new scale moves what is
    // drawn next but nothing already drawn.
    void SetScale(const figure::UserScale& scale) override { scale_ = scale; }
    figure::UserScale Scale() const override { return scale_; }
    void Clear() override {
        // Needed for the flag it resets, though the text is replaced next: with inPath_ still
        // true, a following LineTo would add segments to a path that is gone.
        EndPath();
        body_ = "<rect width=\"100%\" height=\"100%\" fill=\"" + Hex(figure::kFigureBackground) +
                "\"/>";
        current_ = {0, 0};
    }
    figure::Point CurrentPosition() const override { return current_; }
    // Leaves an open path open: each segment names its own start, so lines that do not touch can
    // share one path.
    void MoveTo(figure::Point position) override { current_ = position; }
    void LineTo(figure::Point to, figure::Rgb colour) override {
        // The width is compared here and not in SetLineWidth, so a width that is changed and set
        // back between two lines does not split the path.
        if (!inPath_ || pathColour_ != colour || pathWidth_ != width_) {
            EndPath();
            body_ += "<path fill=\"none\" stroke-linecap=\"square\" stroke=\"" + Hex(colour) +
                     "\" stroke-width=\"" + std::to_string(width_) + "\" d=\"";
            inPath_ = true;
            pathColour_ = colour;
            pathWidth_ = width_;
        }
        // From pixel 10,20 to 30,20 this adds "M10 20L30 20". Each segment is a subpath of its
        // own, so corners are filled by the square caps, not by line joins.
        body_ += "M" + X(current_.x) + " " + Y(current_.y) + "L" + X(to.x) + " " + Y(to.y);
        current_ = to;
    }
    void FilledBox(figure::Point a, figure::Point b, figure::Rgb fill,
                   figure::Rgb outline) override {
        EndPath();
        // The corners may come in either order and the scale may run backwards, but an SVG rect
        // takes no negative size: x1 = 50 and x2 = 20 give x 20 and width 30.
        const double x1 = Px(a.x), x2 = Px(b.x), y1 = Py(a.y), y2 = Py(b.y);
        body_ += "<rect x=\"" + Number(std::min(x1, x2)) + "\" y=\"" + Number(std::min(y1, y2)) +
                 "\" width=\"" + Number(std::abs(x2 - x1)) + "\" height=\"" +
                 Number(std::abs(y2 - y1)) + "\" fill=\"" + Hex(fill) + "\" stroke=\"" +
                 Hex(outline) + "\" stroke-width=\"" + std::to_string(width_) + "\"/>";
        current_ = b;
    }
    void FilledCircle(figure::Point centre, double radiusX, figure::Rgb fill,
                      figure::Rgb outline) override {
        EndPath();
        // A length, so scale_.left plays no part. Only the horizontal scale counts, which keeps
        // the circle round when the two axes differ: radius 0.5 on a scale 10 wide gives 15.1
        // pixels in a box of 302.
        const double r = std::abs(radiusX / scale_.width * figure::kFigureWidthPx);
        body_ += "<circle cx=\"" + X(centre.x) + "\" cy=\"" + Y(centre.y) + "\" r=\"" + Number(r) +
                 "\" fill=\"" + Hex(fill) + "\" stroke=\"" + Hex(outline) + "\" stroke-width=\"" +
                 std::to_string(width_) + "\"/>";
        current_ = centre;
    }
    // The hanging baseline puts the text below the current point, which stays where it was.
    void Text(std::string_view utf8) override {
        EndPath();
        body_ += "<text x=\"" + X(current_.x) + "\" y=\"" + Y(current_.y) +
                 "\" dominant-baseline=\"hanging\">" + Escaped(utf8) + "</text>";
    }
    void SetLineWidth(int pixels) override { width_ = pixels; }
    int LineWidth() const override { return width_; }
    // The filled shapes get their fill as an argument, so this colour is only kept for FillColour
    // to return.
    void SetFillColour(figure::Rgb colour) override { fill_ = colour; }
    figure::Rgb FillColour() const override { return fill_; }

  private:
    // Maps left to 0 and left + width to the box's right edge; the scale's width and height must
    // not be 0. With left -5 and width 20, x = 0 falls at a quarter of the box.
    double Px(double x) const { return (x - scale_.left) / scale_.width * figure::kFigureWidthPx; }
    // A negative height makes y grow upwards: with top 10 and height -20, y = 10 is the top edge
    // and y = 0 the middle.
    double Py(double y) const { return (y - scale_.top) / scale_.height * figure::kFigureHeightPx; }
    std::string X(double x) const { return Number(Px(x)); }
    std::string Y(double y) const { return Number(Py(y)); }
    // Ends the d attribute and the element. Whatever appends another element must call this first;
    // a second call does nothing.
    void EndPath() {
        if (inPath_) {
            body_ += "\"/>";
            inPath_ = false;
        }
    }

    figure::UserScale scale_;
    // While inPath_ is true this ends inside an unfinished d attribute, so only path data may
    // follow.
    std::string body_;
    figure::Point current_;
    figure::Rgb fill_ = figure::kMassColour;
    int width_ = 1;
    bool inPath_ = false;
    // This and pathWidth_ describe the open path and mean something only while inPath_ is true.
    figure::Rgb pathColour_;
    int pathWidth_ = 0;
};

// Moodle's tolerance as its questions carry it, so the page accepts what the quiz accepts.
std::string ToleranceText(double tolerance) {
    // Small values may come out as "1e-05", which the script's Number() reads as well.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", tolerance);
    return buffer;
}

std::string Said(TextId id, languages::Language language) {
    return std::string(languages::Text(id, language));
}

// The class names are shared: PracticePage writes note and answer, and the script sets right and
// wrong, so a renamed class has to change in both places.
constexpr std::string_view kStyle =
    "body{font-family:\"Liberation Sans\",Arial,sans-serif;max-width:48em;margin:1em auto;"
    "padding:0 1em;color:#000;background:#fff}"
    ".note{border:2px solid #806000;background:#fff6cf;padding:.5em}"
    "pre{white-space:pre-wrap;font-family:\"Liberation Mono\",monospace}"
    "svg{max-width:100%;height:auto;border:1px solid #808080}"
    ".answer{display:flex;flex-wrap:wrap;gap:.5em;align-items:center;margin:.4em 0}"
    ".answer input{width:8em;font:inherit}"
    ".right{color:#006000;font-weight:bold}.wrong{color:#a00000;font-weight:bold}"
    ":focus-visible{outline:3px solid #0050c0;outline-offset:2px}"
    "@media (prefers-contrast:more){.note{border-color:#000;background:#fff}"
    ".right,.wrong{color:#000;text-decoration:underline}}";

// Each box checks itself: a number (a point or a comma) within the tolerance of the value.
constexpr std::string_view kScript =
    "for(const b of document.querySelectorAll('button.check')){b.addEventListener('click',()=>{"
    "const i=document.getElementById(b.dataset.for),o=document.getElementById(b.dataset.for+"
    "'-said');const x=Number(i.value.trim().replace(',','.'));const v=Number(i.dataset.value),"
    "t=Number(i.dataset.tolerance);const ok=i.value.trim()!==''&&Number.isFinite(x)&&"
    "Math.abs(x-v)<=t+1e-12*Math.abs(v);o.textContent=ok?o.dataset.right:o.dataset.wrong;"
    "o.className=ok?'right':'wrong';});}";

}  // namespace

std::string PracticePageName(const Sheet& sheet, const SheetProblem& problem) {
    // Names of equal length sort in problem order: problem 7 is "07" in a sheet of 20 and "007" in
    // a sheet of 120.
    const std::size_t digits =
        std::max<std::size_t>(2, std::to_string(sheet.problems.size()).size());
    std::string number = std::to_string(problem.number);
    // The comparison comes first because the sizes are unsigned: a number longer than digits would
    // otherwise wrap to a huge count of zeros.
    number.insert(0, digits > number.size() ? digits - number.size() : 0, '0');
    // With versions, each version's pages carry its code: "problem-B-07.html".
    const std::string version = sheet.versionCode.empty() ? "" : sheet.versionCode + "-";
    return "problem-" + version + number + ".html";
}

std::string PracticePage(const Sheet& sheet, const SheetProblem& problem) {
    const languages::Language language = sheet.options.language;
    const std::string title =
        languages::Fill(Said(TextId::PracticeTitle, language), {std::to_string(problem.number)});
    SvgCanvas canvas(figure::kFigureScale);
    // Has to run before canvas.Svg below, which returns whatever has been drawn so far.
    figure::RedrawFigure(canvas, figure::DesignedFigureLayout(), problem.figure);

    std::string page = "<!doctype html>\n<html lang=\"" +
                       std::string(languages::LanguageCode(language)) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>" +
                       Escaped(SheetTitle(sheet.options) + " · " + title) + "</title>\n<style>" +
                       std::string(kStyle) + "</style>\n</head>\n<body>\n<main>\n";
    page += "<h1>" + Escaped(title) + "</h1>\n";
    page += "<p class=\"note\" id=\"practice-note\">" +
            Escaped(Said(TextId::PracticeNote, language)) + "</p>\n";
    page += "<h2>" + Escaped(Said(TextId::PracticeData, language)) + "</h2>\n";
    page += "<pre id=\"statement\">" + Escaped(problem.statement) + "</pre>\n";
    page += canvas.Svg(Said(TextId::PracticeFigure, language)) + "\n";
    page += "<h2>" + Escaped(Said(TextId::PracticeAnswers, language)) + "</h2>\n";
    for (std::size_t k = 0; k < problem.answers.size(); ++k) {
        const KeyAnswer& answer = problem.answers[k];
        // The script finds the input through the button's data-for and the result by adding
        // "-said" to it, so the three ids must stay in step and answer names must differ within a
        // problem.
        const std::string id = "answer-" + answer.name;
        // With value 3.4271 and tolerance 0.0343, a typed "3,45" is read as 3.45, is 0.0229 off
        // and counts as right; 3.47 is 0.0429 off and wrong. The script turns a comma into a point
        // only in what is typed, so valueText itself must be readable by Number().
        page += "<div class=\"answer\"><label for=\"" + id + "\">" + Escaped(answer.name) + " (" +
                Escaped(answer.unit) + ")</label><input type=\"text\" inputmode=\"decimal\" " +
                "autocomplete=\"off\" id=\"" + id + "\" data-value=\"" + Escaped(answer.valueText) +
                "\" data-tolerance=\"" + ToleranceText(answer.tolerance) +
                "\"><button type=\"button\" class=\"check\" " + "id=\"" + id +
                "-check\" data-for=\"" + id + "\">" +
                Escaped(Said(TextId::PracticeCheck, language)) + "</button><span id=\"" + id +
                "-said\" role=\"status\" data-right=\"" +
                Escaped(Said(TextId::PracticeRight, language)) + "\" data-wrong=\"" +
                Escaped(Said(TextId::PracticeWrong, language)) + "\"></span></div>\n";
    }
    page += "<details id=\"solution\"><summary>" +
            Escaped(Said(TextId::PracticeSolution, language)) + "</summary><pre>" +
            Escaped(problem.key) + "</pre></details>\n";
    // The script looks for the buttons as soon as it runs, so it has to stand after the answer
    // boxes; in the head it would find none.
    page += "</main>\n<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
    return page;
}

// Takes out the first occurrence only and returns at once, so a second --html stays among the
// words.
PracticeOption TakePracticeOption(std::vector<std::string>& words) {
    PracticeOption option;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--html") {
            // A following word that starts with "--" is another option, not a folder: from "--html
            // --key" only "--html" is removed. A folder with such a name can still be given as
            // --html=FOLDER.
            if (i + 1 >= words.size() || words[i + 1].rfind("--", 0) == 0) {
                option.missingValue = true;
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                option.folder = words[i + 1];
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                            words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            }
            return option;
        }
        if (words[i].rfind("--html=", 0) == 0) {
            // 7 is the length of "--html=", so that word alone leaves an empty folder and sets
            // missingValue.
            option.folder = words[i].substr(7);
            option.missingValue = option.folder.empty();
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
            return option;
        }
    }
    return option;
}

std::optional<std::string> PracticeFolderError(const std::string& folder,
                                               languages::Language language) {
    // With an error code is_directory does not throw; a path that cannot be examined gives false
    // and gets the same message as a missing folder.
    std::error_code code;
    if (fs::is_directory(fs::path(folder), code)) {
        return std::nullopt;
    }
    return languages::Fill(Said(TextId::PracticeNoFolder, language), {folder});
}

// error must point to a string, as both failures write to it; on success it is left alone. Pages
// written before a failure stay in the folder.
std::optional<std::string> WritePracticePages(const Sheet& sheet, const std::string& folder,
                                              std::string* error) {
    const languages::Language language = sheet.options.language;
    if (const auto notFolder = PracticeFolderError(folder, language)) {
        *error = *notFolder;
        return std::nullopt;
    }
    for (const SheetProblem& problem : sheet.problems) {
        const fs::path path = fs::path(folder) / PracticePageName(sheet, problem);
        const files::SafeFileStatus written =
            files::WriteWholeFile(path, PracticePage(sheet, problem),
                                  files::SafeFileOptions{files::OtherFileKinds::Refuse});
        if (!written.Ok()) {
            *error = path.string() + ": " + languages::FailureReason(written.error, language);
            return std::nullopt;
        }
    }
    return languages::Fill(Said(TextId::PracticeWritten, language), {folder});
}

}  // namespace kavo::worksheet
