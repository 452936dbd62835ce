#include "kavo/worksheet/MoodleXml.h"

#include <cstdio>

#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

// Escapes text for XML character data and attribute values, and for HTML.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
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

std::string ToleranceText(double tolerance) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", tolerance);
    return buffer;
}

std::string FileName(int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "figure-%03d.png", number);
    return buffer;
}

}  // namespace

std::string ClozeAnswer(const KeyAnswer& answer) {
    return "{1:NUMERICAL:=" + answer.valueText + ":" + ToleranceText(answer.tolerance) + "}";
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

std::string MoodleXml(const Sheet& sheet, const FigurePng& figurePng) {
    const SheetOptions& o = sheet.options;
    const std::string title = SheetTitle(o);
    const std::string seed =
        std::string(SheetText(SheetTextId::SeedLabel, o.language)) + " " + std::to_string(o.seed);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (const SheetProblem& p : sheet.problems) {
        const std::string number = std::to_string(p.number);
        const std::string heading = SheetText(SheetTextId::ProblemHeading, o.language, {number});
        const std::string file = FileName(p.number);
        std::string html = Paragraph(p.statement);
        html += "<p><img src=\"@@PLUGINFILE@@/" + file + "\" alt=\"" +
                Escaped(SheetText(SheetTextId::FigureAlt, o.language, {number})) +
                "\" width=\"302\" height=\"191\"></p><p>";
        for (std::size_t i = 0; i < p.answers.size(); ++i) {
            const KeyAnswer& a = p.answers[i];
            html += (i == 0 ? "" : "<br>") + Escaped(a.name) + " = " + ClozeAnswer(a) + " " +
                    Escaped(a.unit);
        }
        html += "</p>";

        out += "  <question type=\"cloze\">\n";
        out += "    <name>\n      <text>" + Escaped(title + " · " + seed + " · " + heading) +
               "</text>\n    </name>\n";
        out += "    <questiontext format=\"html\">\n      <text><![CDATA[" + html + "]]></text>\n";
        out += "      <file name=\"" + file + "\" path=\"/\" encoding=\"base64\">" +
               Base64(figurePng ? figurePng(p) : std::string()) + "</file>\n";
        out += "    </questiontext>\n";
        out += "    <generalfeedback format=\"html\">\n      <text><![CDATA[" + Paragraph(p.key) +
               "]]></text>\n    </generalfeedback>\n";
        out += "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
        out += "  </question>\n";
    }
    out += "</quiz>\n";
    return out;
}

}  // namespace kavo::worksheet
