/*
 * Builds the answer key's table as one string. The overloads for one sheet and for a vector of
 * sheets only gather pointers and hand them to the last KeyCsv, which writes the header and then a
 * row for each problem, sheet by sheet. Header and rows are put together separately under the same
 * two conditions, versions and motion, so a column added to one must be added to the other at the
 * same place. Fields stay raw text until AppendRow, which quotes them through CsvField.
 */
#include "kavo/worksheet/KeyCsv.h"

#include <vector>

#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

constexpr const char* kRowEnd = "\r\n";

void AppendRow(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += CsvField(fields[i]);
    }
    out += kRowEnd;
}

// A signed text with the other sign: "-2.5" and "2.5"; a zero stays as it is.
std::string Negated(const std::string& text) {
    if (!text.empty() && text.front() == '-') {
        return text.substr(1);
    }
    // Only zeros and points means zero: "0.00" is kept, so no "-0.00" appears, while "0.05" goes
    // on to become "-0.05".
    if (text.empty() || text.find_first_not_of("0.") == std::string::npos) {
        return text;
    }
    return "-" + text;
}

// The key's value; a, V and DX (and v0) signed as the sheet's head says, as the key shows them.
std::string AnswerText(const SheetProblem& p, std::string_view name) {
    for (const KeyAnswer& answer : p.answers) {
        if (answer.name == name) {
            // Tensions are sizes without a direction, so T1 and T2 keep their text whatever the
            // sheet's sign.
            const bool signedAlongTheMotion = name == "a" || name == "V" || name == "DX";
            return signedAlongTheMotion && SheetSign(p) < 0 ? Negated(answer.valueText)
                                                            : answer.valueText;
        }
    }
    // A name the problem has no answer for gives an empty field, which keeps the later columns in
    // place.
    return {};
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        // The break goes between lines, not after the last; a statement of several lines thus
        // holds CR LF, and CsvField quotes it to keep it in one field.
        out += out.empty() ? "" : kRowEnd;
        out += line;
    }
    return out;
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // The quote is copied and then added again: a"b comes out as "a""b".
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string KeyCsv(const Sheet& sheet) {
    return KeyCsv(std::vector<const Sheet*>{&sheet});
}

std::string KeyCsv(const std::vector<Sheet>& versions) {
    std::vector<const Sheet*> sheets;
    for (const Sheet& sheet : versions) {
        // These point into the caller's vector and are used only during this call.
        sheets.push_back(&sheet);
    }
    return KeyCsv(sheets);
}

std::string KeyCsv(const std::vector<const Sheet*>& versions) {
    if (versions.empty()) {
        return {};
    }
    // The first sheet's options decide the columns for the whole table, so the sheets must share
    // them.
    const SheetOptions& o = versions.front()->options;
    const bool motion = o.motion;
    // This asks the options, not the number of sheets passed: one sheet out of several versions
    // still gets its code column.
    const bool versioned = o.versions > 1;
    std::vector<std::string> header;
    if (versioned) {
        header.emplace_back(SheetText(SheetTextId::CsvVersion, o.language));
    }
    header.insert(header.end(), {std::string(SheetText(SheetTextId::CsvNumber, o.language)),
                                 std::string(SheetText(SheetTextId::CsvCase, o.language)),
                                 "m1 (kg)", "m2 (kg)", "m3 (kg)", "α (°)", "β (°)"});
    if (motion) {
        header.insert(header.end(), {"t (s)", "v0 (m/s)"});
    }
    header.insert(header.end(), {"a (m/s²)", "T1 (N)", "T2 (N)"});
    if (motion) {
        header.insert(header.end(), {"V (m/s)", "DX (m)"});
    }
    header.emplace_back(SheetText(SheetTextId::CsvStatement, o.language));

    std::string out;
    AppendRow(out, header);
    for (const Sheet* sheet : versions) {
        for (const SheetProblem& p : sheet->problems) {
            std::vector<std::string> row;
            if (versioned) {
                row.push_back(sheet->versionCode);
            }
            row.insert(row.end(), {std::to_string(p.number), p.caseCode});
            for (int plane = 0; plane < 3; ++plane) {
                row.push_back(p.Uses(plane) ? p.massTexts[static_cast<std::size_t>(plane)] : "");
            }
            row.push_back(p.alphaText);
            row.push_back(p.Uses(engine::kRightPlane) ? p.betaText : "");
            if (motion) {
                row.insert(row.end(), {p.timeText, SheetSign(p) < 0 ? Negated(p.initialVelocityText)
                                                                    : p.initialVelocityText});
            }
            for (const char* name : {"a", "T1", "T2"}) {
                row.push_back(AnswerText(p, name));
            }
            if (motion) {
                row.insert(row.end(), {AnswerText(p, "V"), AnswerText(p, "DX")});
            }
            row.push_back(Lines(PrintedStatement(*sheet, p)));
            AppendRow(out, row);
        }
    }
    return out;
}

}  // namespace kavo::worksheet
