#include "kavo/worksheet/MoodleXml.h"

#include <cmath>
#include <cstdio>
#include <numeric>

#include "kavo/figure/SvgCanvas.h"
#include "kavo/worksheet/PrintNumber.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

// The figures a quiz answer is written with: far more than any student gives, so the box's
// tolerance is measured from the value itself, not from a rounded one.
constexpr int kAnswerFigures = 6;
// Values smaller than this share of the terms they are made from are zero: a system in
// balance, or a velocity that has just come back to zero.
constexpr double kZeroShare = 1e-9;

// Text for the XML and its HTML: markup characters as entities (the apostrophe stays, as
// HTML needs it only in attributes we do not quote with it), what is not UTF-8 as U+FFFD.
std::string Escaped(std::string_view text) {
    std::string out = figure::XmlEscaped(text);
    static constexpr std::string_view kApostrophe = "&apos;";
    for (std::size_t at = out.find(kApostrophe); at != std::string::npos;
         at = out.find(kApostrophe, at + 1)) {
        out.replace(at, kApostrophe.size(), "'");
    }
    return out;
}

// The engine's CR LF lines as one HTML paragraph, lines joined by <br>.
std::string Paragraph(std::string_view text) {
    std::string out = "<p>";
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        start = end + 1;
        if (line.empty() && (start >= text.size())) {
            break;
        }
        out += (first ? "" : "<br>") + Escaped(line);
        first = false;
    }
    return out + "</p>";
}

// A number as Moodle reads it in a Cloze answer whatever the site's language: a point,
// no exponent, no trailing zeros.
std::string ClozeNumber(double value, int figures) {
    std::string text = PrintNumber(value, figures, DecimalMark::Point);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

std::string FileName(int number, MoodleFigure kind) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "figure-%03d.%s", number,
                  kind == MoodleFigure::Png ? "png" : "svg");
    return buffer;
}

// A value the quiz asks for, signed as the engine has it: positive when body 1 moves up its
// plane (body 3 down its own).
struct Asked {
    const KeyAnswer* key = nullptr;
    double value = 0;
    // The part of the value that g makes: a and the tensions are all of it; of the velocity
    // and the displacement only a·t and a·t²/2, the initial velocity's part being given.
    double gPart = 0;
    // The size of the terms the value is made from, to tell a true zero from a rounding.
    double scale = 0;
    bool directed = false;
};

Asked AskedValue(const SheetProblem& p, const KeyAnswer& key) {
    const engine::SystemSolution& s = p.solution;
    const double a = s.accel;
    const double pulls =
        s.totalMassKg != 0 ? (std::fabs(s.force[0]) + std::fabs(s.force[3])) / s.totalMassKg : 0;
    const double t = p.timeS;
    const double v0 = p.initialVelocity;
    Asked asked;
    asked.key = &key;
    if (key.name == "a") {
        asked.value = a;
        asked.gPart = std::fabs(a);
        asked.scale = pulls;
        asked.directed = true;
    } else if (key.name == "T1" || key.name == "T2") {
        const std::size_t slot = key.name == "T1" ? 1 : 2;
        asked.value = s.force[slot];
        asked.gPart = std::fabs(asked.value);
        asked.scale = asked.gPart;
    } else if (key.name == "V") {
        asked.value = p.motion.velocity;
        asked.gPart = std::fabs(a * t);
        asked.scale = std::fabs(v0) + asked.gPart;
        asked.directed = true;
    } else if (key.name == "DX") {
        asked.value = p.motion.displacement;
        asked.gPart = std::fabs(a * t * t / 2);
        asked.scale = std::fabs(v0 * t) + asked.gPart;
        asked.directed = true;
    }
    if (std::fabs(asked.value) <= kZeroShare * asked.scale) {
        asked.value = 0;
    }
    return asked;
}

std::vector<Asked> AskedValues(const SheetProblem& p) {
    std::vector<Asked> out;
    for (const KeyAnswer& key : p.answers) {
        out.push_back(AskedValue(p, key));
    }
    return out;
}

int BoxCount(const std::vector<Asked>& asked) {
    int boxes = 0;
    for (const Asked& a : asked) {
        boxes += a.directed ? 2 : 1;
    }
    return boxes;
}

// The boxes a problem of a case gets under these options: a and its direction, the
// tensions the case has, and V and DX with theirs.
int BoxesOfCase(const SheetOptions& o, std::string_view caseCode) {
    int boxes = 2;
    if (o.askTensions && caseCode != "00") {
        ++boxes;
    }
    if (o.askTensions && caseCode == "11") {
        ++boxes;
    }
    return o.motion ? boxes + 4 : boxes;
}

// Cloze weights are whole numbers and a question's mark in Moodle is their sum. Every
// question gets the same sum, a multiple of the marks per question that each question's
// count of boxes divides, so its boxes share it equally and no problem outweighs another.
// The counts are those the options allow, so every version's file gives the same sum.
std::int64_t QuestionWeight(const std::vector<const Sheet*>& versions) {
    const SheetOptions& o = versions.front()->options;
    std::int64_t common = 1;
    for (const std::string& caseCode : o.cases) {
        common = std::lcm(common, BoxesOfCase(o, caseCode));
    }
    for (const Sheet* sheet : versions) {
        for (const SheetProblem& p : sheet->problems) {
            common = std::lcm(common, std::max(1, BoxCount(AskedValues(p))));
        }
    }
    const std::int64_t marks = std::max<std::int64_t>(o.marksPerQuestion, 1);
    return common * (marks / std::gcd(marks, kUnitsPerOne));
}

// Moodle reads "/" in a category path as the step to a subcategory; "//" is one slash.
std::string CategoryPart(std::string_view name) {
    std::string out;
    for (const char c : name) {
        out += c;
        if (c == '/') {
            out += '/';
        }
    }
    return out;
}

struct Choices {
    std::vector<std::string> texts;  // up, down, zero
};

Choices DirectionChoices(Language language) {
    return {{std::string(SheetText(SheetTextId::MoodleUpItsPlane, language)),
             std::string(SheetText(SheetTextId::MoodleDownItsPlane, language)),
             std::string(SheetText(SheetTextId::MoodleNoDirection, language))}};
}

std::string Question(const Sheet& sheet, const SheetProblem& p, const std::string& figureBytes,
                     std::int64_t weight) {
    const SheetOptions& o = sheet.options;
    const Language language = o.language;
    const std::string number = std::to_string(p.number);
    const std::string file = FileName(p.number, o.moodleFigure);
    const std::vector<Asked> asked = AskedValues(p);
    const int boxWeight = static_cast<int>(weight / std::max(1, BoxCount(asked)));
    const Choices choices = DirectionChoices(language);
    const bool oneBody = p.caseCode == "00";

    std::string statement;
    for (const std::string& line : PrintedStatement(sheet, p)) {
        statement += line + "\r\n";
    }
    std::string html = Paragraph(statement);
    html += "<p><img src=\"@@PLUGINFILE@@/" + file + "\" alt=\"" +
            Escaped(SheetText(SheetTextId::FigureAlt, language, {number})) +
            "\" width=\"302\" height=\"191\"></p>";
    const std::string g = PrintDecimal(o.gravity, o.Decimal());
    html += "<p>" + Escaped(SheetText(SheetTextId::MoodleTakeG, language, {g}));
    html += "<br>" +
            Escaped(SheetText(o.Decimal() == DecimalMark::Comma ? SheetTextId::MoodleDecimalComma
                                                                : SheetTextId::MoodleDecimalPoint,
                              language));
    html += "<br>" +
            Escaped(SheetText(
                oneBody ? SheetTextId::MoodleSizesOneBody : SheetTextId::MoodleSizesAndDirections,
                language)) +
            "</p><p>";
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const Asked& a = asked[i];
        const double tolerance = o.tolerance.Around(std::max(std::fabs(a.value), a.gPart));
        html += (i == 0 ? "" : "<br>") + Escaped(a.key->name) + " = " +
                ClozeNumerical(boxWeight, std::fabs(a.value), tolerance) + " " +
                Escaped(a.key->unit);
        if (a.directed) {
            const std::size_t right = a.value > 0 ? 0 : a.value < 0 ? 1 : 2;
            html += oneBody ? ", " : ", m1: ";
            html += ClozeChoice(boxWeight, choices.texts, right);
        }
    }
    html += "</p>";

    std::string name = SheetTitle(o) + " · " +
                       std::string(SheetText(SheetTextId::SeedLabel, language)) + " " +
                       std::to_string(o.seed);
    if (!sheet.versionCode.empty()) {
        name += " · " + SheetText(SheetTextId::MoodleVersion, language, {sheet.versionCode});
    }
    name += " · " + SheetText(SheetTextId::ProblemHeading, language, {number});

    std::string out = "  <question type=\"cloze\">\n";
    out += "    <name>\n      <text>" + Escaped(name) + "</text>\n    </name>\n";
    out += "    <questiontext format=\"html\">\n      <text><![CDATA[" + html + "]]></text>\n";
    out += "      <file name=\"" + file + "\" path=\"/\" encoding=\"base64\">" +
           Base64(figureBytes) + "</file>\n";
    out += "    </questiontext>\n";
    // The feedback is the key's worked solution.
    std::string worked;
    for (const std::string& line : WorkedSolution(sheet, p)) {
        worked += line + "\r\n";
    }
    out += "    <generalfeedback format=\"html\">\n      <text><![CDATA[" + Paragraph(worked) +
           "]]></text>\n    </generalfeedback>\n";
    out += "    <defaultgrade>" + std::to_string(weight) + "</defaultgrade>\n";
    out += "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
    out += "  </question>\n";
    return out;
}

}  // namespace

std::string ClozeEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '}' || c == '#' || c == '~' || c == '/' || c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string ClozeNumerical(int weight, double value, double tolerance) {
    // The tolerance to four figures, rounded up: a right answer is never shut out.
    double shown = 0;
    if (tolerance > 0 && std::isfinite(tolerance)) {
        const double unit = std::pow(10.0, std::floor(std::log10(tolerance)) - 3);
        shown = std::ceil(tolerance / unit * (1 - 1e-12)) * unit;
    }
    return "{" + std::to_string(weight) + ":NUMERICAL:=" + ClozeNumber(value, kAnswerFigures) +
           ":" + ClozeNumber(shown, 4) + "}";
}

std::string ClozeChoice(int weight, const std::vector<std::string>& choices, std::size_t right) {
    std::string out = "{" + std::to_string(weight) + ":MULTICHOICE:";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        out += (i == 0 ? "" : "~") + std::string(i == right ? "=" : "") +
               Escaped(ClozeEscaped(choices[i]));
    }
    return out + "}";
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                                  static_cast<unsigned char>(bytes[i + 2]));
        for (int shift = 18; shift >= 0; shift -= 6) {
            out += kDigits[(n >> shift) & 63];
        }
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string FigureSvg(const SheetProblem& problem) {
    figure::SvgCanvas canvas(figure::FigureBoxSvgStyle());
    figure::RedrawFigure(canvas, figure::DesignedFigureLayout(), problem.figure);
    return canvas.Document();
}

std::string MoodleXml(const std::vector<const Sheet*>& versions, const FigureFile& figure) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    if (versions.empty()) {
        return out + "</quiz>\n";
    }
    const std::int64_t weight = QuestionWeight(versions);
    for (const Sheet* sheet : versions) {
        if (!sheet->versionCode.empty()) {
            const std::string category =
                "$course$/top/" + CategoryPart(SheetTitle(sheet->options)) + "/" +
                CategoryPart(SheetText(SheetTextId::MoodleVersion, sheet->options.language,
                                       {sheet->versionCode}));
            out += "  <question type=\"category\">\n    <category>\n      <text>" +
                   Escaped(category) +
                   "</text>\n    </category>\n    <info format=\"html\">\n      "
                   "<text></text>\n    </info>\n  </question>\n";
        }
        for (const SheetProblem& p : sheet->problems) {
            out += Question(*sheet, p, figure ? figure(p) : std::string(), weight);
        }
    }
    out += "</quiz>\n";
    return out;
}

std::string MoodleXml(const Sheet& sheet, const FigureFile& figure) {
    return MoodleXml(std::vector<const Sheet*>{&sheet}, figure);
}

}  // namespace kavo::worksheet
