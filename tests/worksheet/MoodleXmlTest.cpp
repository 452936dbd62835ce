// The Moodle questions read back as Moodle would: the XML by an XML reader, each Cloze box by
// the embedded-answers syntax (weight, type, alternatives split at unescaped "~", the right
// one marked "="). Checked against a solve of the test's own from each problem's data: the
// sizes and their tolerances, the direction boxes, the marks, what each question tells the
// student, one category per version, and the figure file.
#include "kavo/worksheet/MoodleXml.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {
namespace {

// ---- Reading the file back ----

struct Alternative {
    // Set when the raw alternative starts with "=". ReadCloze strips that sign, so the answer
    // never carries it.
    bool right = false;
    std::string answer;  // HTML entities and Cloze escapes undone
};

// One embedded answer field, "{weight:type:alternatives}". A numerical box holds one alternative,
// "value:tolerance" in a single string, which ReadNumerical splits later.
struct Box {
    int weight = 0;
    std::string type;
    std::vector<Alternative> alternatives;
};

struct Question {
    std::string category;  // the last category set before it
    std::string name;
    std::string text;
    std::string fileName;
    // Decoded from the base64 of the file element, so it compares byte for byte with what the
    // figure writer returned.
    QByteArray fileBytes;
    std::string feedback;
    std::string defaultGrade;
};

// An empty error means the file was read to its end. On an error the questions read so far stay in
// place, so a test must check the error before it trusts the counts.
struct Quiz {
    std::vector<Question> questions;
    std::vector<std::string> categories;
    std::string error;
};

// Walks the XML in one forward pass. The outer loop takes one question element per turn and the
// inner loop its children; each branch must leave the reader at the end of the child it handled,
// or the next readNextStartElement would go down into that child instead of on to its sibling.
Quiz ReadQuiz(const std::string& xmlText) {
    Quiz quiz;
    QXmlStreamReader xml(QByteArray::fromStdString(xmlText));
    if (!xml.readNextStartElement() || xml.name() != QStringLiteral("quiz")) {
        quiz.error = "no quiz element";
        return quiz;
    }
    // Lives outside the loop because a category entry holds for the cloze questions after it until
    // another one replaces it. It stays empty when the file sets none.
    std::string category;
    while (xml.readNextStartElement()) {
        if (xml.name() != QStringLiteral("question")) {
            quiz.error = "not a question: " + xml.name().toString().toStdString();
            return quiz;
        }
        // Read before the inner loop moves on: the reader gives attributes only for the start
        // element it stands on.
        const QString type = xml.attributes().value(QStringLiteral("type")).toString();
        Question q;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            if (name == QStringLiteral("category") || name == QStringLiteral("name") ||
                name == QStringLiteral("generalfeedback")) {
                // These three wrap their content in an inner text element: step into it, read it,
                // then skip whatever is left of the wrapper. readElementText stops at the end of
                // the inner element, so without the skip the inner loop would end at the wrapper's
                // end and lose the question's later children.
                xml.readNextStartElement();
                const std::string text = xml.readElementText().toStdString();
                xml.skipCurrentElement();
                (name == QStringLiteral("category") ? category
                 : name == QStringLiteral("name")   ? q.name
                                                    : q.feedback) = text;
            } else if (name == QStringLiteral("questiontext")) {
                // The question text holds the HTML beside the attached file, so its children are
                // told apart by name; whatever is not the text is taken as the file.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QStringLiteral("text")) {
                        q.text = xml.readElementText().toStdString();
                    } else {
                        // The name comes before the content, since readElementText moves the
                        // reader off the start element and its attributes.
                        q.fileName =
                            xml.attributes().value(QStringLiteral("name")).toString().toStdString();
                        q.fileBytes = QByteArray::fromBase64(xml.readElementText().toLatin1());
                    }
                }
            } else if (name == QStringLiteral("defaultgrade")) {
                q.defaultGrade = xml.readElementText().toStdString();
            } else {
                // Children no test looks at are passed over whole, nested elements included.
                xml.skipCurrentElement();
            }
        }
        // A category entry is not a question to answer: it is listed apart and does not count
        // among the questions.
        if (type == QStringLiteral("category")) {
            quiz.categories.push_back(category);
        } else if (type == QStringLiteral("cloze")) {
            q.category = category;
            quiz.questions.push_back(q);
        } else {
            quiz.error = "a question of type " + type.toStdString();
            return quiz;
        }
    }
    // readNextStartElement returns false for malformed XML just as it does at the end of an
    // element, so the loops above end quietly in both cases and only this check tells them apart.
    if (xml.hasError()) {
        quiz.error =
            xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber());
    }
    return quiz;
}

// Undoes the entities in one pass from left to right and never looks again at what it has written.
// So "&amp;lt;" gives "&lt;" and not "<": the "&amp;" becomes "&", and the "lt;" after it is
// copied as it stands. An entity not in the list is copied unchanged.
std::string HtmlDecoded(const std::string& text) {
    static const std::vector<std::pair<std::string, std::string>> kEntities{
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (text.compare(i, entity.size(), entity) == 0) {
                out += character;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

// The text of a question with each Cloze box replaced by "[n]", and the boxes. A box ends
// at the first "}" without a backslash before it; its alternatives are split at "~"
// likewise, and an alternative's feedback starts at such a "#".
struct ClozeText {
    std::string text;
    std::vector<Box> boxes;
    std::string error;
};

// Finds a box header, scans by hand to the box's real end, then goes on with the rest of the text.
// The scan is by character because a "}", "~" or "#" counts only when no backslash escapes it. For
// example, "x {2:MC:=a~b} y" gives the text "x [0] y" and one box of weight 2 with the
// alternatives "a", which is right, and "b".
ClozeText ReadCloze(const std::string& html) {
    static const std::regex start(R"(\{(\d*):(NUMERICAL|NM|MULTICHOICE|MC):)");
    ClozeText out;
    std::smatch m;
    std::string rest = html;
    while (std::regex_search(rest, m, start)) {
        // The number written is the index the box is about to get in the list, so the text can be
        // matched back to its boxes. It must be taken before the push below.
        out.text += m.prefix().str() + "[" + std::to_string(out.boxes.size()) + "]";
        Box box;
        // Cloze lets the weight be left out, as in "{:MC:...}", and it then counts as 1.
        box.weight = m[1].str().empty() ? 1 : std::stoi(m[1]);
        box.type = m[2];
        // The first character after the header's second colon, where the alternatives start.
        std::size_t i = static_cast<std::size_t>(m.position(0) + m.length(0));
        // Starts with one empty alternative, so the first characters have somewhere to go before
        // any "~" is seen.
        std::vector<std::string> raw(1);
        bool closed = false;
        bool inFeedback = false;
        for (; i < rest.size(); ++i) {
            const char c = rest[i];
            // An escaped character is taken literally, whatever it is, and the index jumps over it
            // so the branches below never see it. In feedback both characters are dropped. A
            // backslash at the very end has nothing to escape and falls through as an ordinary
            // character.
            if (c == '\\' && i + 1 < rest.size()) {
                if (!inFeedback) {
                    raw.back() += rest[++i];
                } else {
                    ++i;
                }
            } else if (c == '}') {
                closed = true;
                ++i;
                break;
            } else if (c == '~') {
                // A new alternative also ends the feedback of the one before; otherwise its answer
                // would be thrown away.
                raw.emplace_back();
                inFeedback = false;
            } else if (c == '#') {
                inFeedback = true;
            } else if (!inFeedback) {
                raw.back() += c;
            }
        }
        if (!closed) {
            out.error = "a box that does not close";
            return out;
        }
        for (std::string& r : raw) {
            Alternative a;
            if (!r.empty() && r[0] == '=') {
                a.right = true;
                r.erase(0, 1);
            }
            // The Cloze escapes went during the scan and the HTML entities go here. In this order,
            // a character that an entity stands for cannot be taken for Cloze syntax.
            a.answer = HtmlDecoded(r);
            box.alternatives.push_back(a);
        }
        out.boxes.push_back(box);
        // The match points into this string, so its groups must be copied out before this
        // assignment. The next search sees only what follows the box.
        rest = rest.substr(i);
    }
    out.text += rest;
    // Every box read has become "[n]", so a brace still here belongs to a box whose header was not
    // recognised, or to one that closed too early.
    if (out.text.find_first_of("{}") != std::string::npos) {
        out.error = "a brace outside the boxes";
    }
    return out;
}

// A NUMERICAL alternative "VALUE:TOLERANCE", each a plain decimal with a point.
struct Numerical {
    double value = 0;
    double tolerance = 0;
};

// Gives nothing unless the box is NUMERICAL with a single alternative, marked right. "3.427:0.005"
// reads as 3.427 and 0.005; a sign, an exponent or a decimal comma does not match, so the pattern
// also checks how the numbers are written.
std::optional<Numerical> ReadNumerical(const Box& box) {
    static const std::regex number(R"(^(\d+(?:\.\d+)?):(\d+(?:\.\d+)?)$)");
    std::smatch m;
    if (box.type != "NUMERICAL" || box.alternatives.size() != 1 || !box.alternatives[0].right ||
        !std::regex_match(box.alternatives[0].answer, m, number)) {
        return std::nullopt;
    }
    return Numerical{std::stod(m[1]), std::stod(m[2])};
}

// One line of the answers: "a = [0] m/s², m1: [1]" or "T1 = [2] N".
struct AnswerLine {
    std::string name;
    Numerical size;
    // Empty for the tensions, whose line asks only for a size.
    std::optional<Box> direction;
};

// Finds the answer lines in the text ReadCloze left and follows each "[n]" to its box. It stops at
// the first size that is not a proper numerical box, so the caller must check the error before it
// counts the lines.
std::vector<AnswerLine> AnswerLines(const ClozeText& cloze, std::string& error) {
    // The unit is whatever runs up to a "<", a comma or a "[". For "a = [0] m/s², m1: [1]" the
    // groups are "a", "0" and "1"; for "T1 = [2] N" the third group stays unmatched. A statement
    // such as "g = 9.8 m/s²" is not taken, as no "[" follows its equals sign.
    static const std::regex line(R"(([A-Za-z0-9]+) = \[(\d+)\] [^<,\[]+(?:, (?:m1: )?\[(\d+)\])?)");
    std::vector<AnswerLine> out;
    for (auto it = std::sregex_iterator(cloze.text.begin(), cloze.text.end(), line);
         it != std::sregex_iterator(); ++it) {
        AnswerLine a;
        a.name = (*it)[1];
        const auto size = ReadNumerical(cloze.boxes.at(std::stoul((*it)[2])));
        if (!size) {
            error = "not a numerical size: " + a.name;
            return out;
        }
        a.size = *size;
        if ((*it)[3].matched) {
            a.direction = cloze.boxes.at(std::stoul((*it)[3]));
        }
        out.push_back(a);
    }
    return out;
}

// ---- An independent solve, from the data each problem states ----

double Decimal(const std::string& text) {
    // An empty text counts as 0, as for a velocity that is not given.
    return text.empty() ? 0 : std::strtod(text.c_str(), nullptr);
}

// Signed as the figure runs: positive when m1 moves up its plane.
std::map<std::string, double> Solve(const SheetProblem& p, double g) {
    const auto sinDeg = [](double deg) { return std::sin(deg * M_PI / 180); };
    const bool table = p.caseCode[0] == '1';
    const bool right = p.caseCode[1] == '1';
    const double m1 = Decimal(p.massTexts[0]);
    const double m2 = table ? Decimal(p.massTexts[1]) : 0;
    const double m3 = right ? Decimal(p.massTexts[2]) : 0;
    const double pullLeft = m1 * g * sinDeg(Decimal(p.alphaText));
    const double pullRight = m3 * g * sinDeg(Decimal(p.betaText));
    // The net pull along the rope over the whole moving mass. Equal pulls give exactly 0; with m1
    // alone this comes to -g·sin(alpha), so it slides down.
    const double a = (pullRight - pullLeft) / (m1 + m2 + m3);
    std::map<std::string, double> out{{"a", a}};
    // m1 hangs on a rope only if another body is there. T1 must balance m1's pull and also give it
    // the acceleration a.
    if (table || right) {
        out["T1"] = pullLeft + m1 * a;
    }
    // A second rope needs all three bodies. It is solved from m3's side, where a positive a means
    // m3 goes down, hence the minus.
    if (table && right) {
        out["T2"] = pullRight - m3 * a;
    }
    if (!p.timeText.empty()) {
        const double t = Decimal(p.timeText);
        const double v0 = Decimal(p.initialVelocityText);
        out["V"] = v0 + a * t;
        out["DX"] = v0 * t + a * t * t / 2;
    }
    return out;
}

// The ASSERT macros return without a value and so cannot be used in a function that returns one. A
// failure is recorded here and an empty sheet returned, which leaves the caller to guard its own
// indexing.
Sheet Make(const SheetOptions& options) {
    SheetResult result = MakeSheet(options);
    EXPECT_TRUE(result.sheet) << result.error;
    return result.sheet ? *result.sheet : Sheet{};
}

std::string Xml(const Sheet& sheet) {
    return MoodleXml(sheet, [](const SheetProblem& p) { return FigureSvg(p); });
}

// ---- Every box of every question against the solve ----

struct LanguageRow {
    const char* name;
    Language language;
    // Held in the order of the box's alternatives, so the test can compare them by index.
    std::vector<std::string> directions;  // up, down, zero
    std::int64_t gravity;                 // m/s², thousandths
    // The other g a student may take and still be right; 0 for none.
    double studentG;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// row. It makes a failure show the row's name instead of its raw bytes.
void PrintTo(const LanguageRow& row, std::ostream* out) {
    *out << row.name;
}

class MoodleBoxes : public ::testing::TestWithParam<LanguageRow> {};

// Reads every line of 60 problems and compares it with Solve: the box must ask for the absolute
// value, since a numerical box has no sign, and the sign must show in the direction box.
TEST_P(MoodleBoxes, AskSizesWithinOnePercentAndTheDirectionFromAList) {
    SheetOptions o;
    o.count = 60;
    o.seed = 515;
    o.motion = true;
    // The range runs through zero, so the initial velocity can go against the acceleration. That
    // is where V comes out small although the part of it that depends on g is large.
    o.initialVelocities = {-5000, 5000, 1000};
    o.language = GetParam().language;
    o.gravity = GetParam().gravity;
    const Sheet sheet = Make(o);
    const Quiz quiz = ReadQuiz(Xml(sheet));
    ASSERT_EQ(quiz.error, "");
    ASSERT_EQ(quiz.questions.size(), sheet.problems.size());
    int directionsSeen[3] = {0, 0, 0};
    for (std::size_t n = 0; n < quiz.questions.size(); ++n) {
        const SheetProblem& p = sheet.problems[n];
        SCOPED_TRACE("problem " + std::to_string(p.number) + ", case " + p.caseCode);
        const ClozeText cloze = ReadCloze(quiz.questions[n].text);
        ASSERT_EQ(cloze.error, "");
        std::string error;
        const std::vector<AnswerLine> lines = AnswerLines(cloze, error);
        ASSERT_EQ(error, "");
        const auto exact = Solve(p, o.G());
        const auto otherG = Solve(p, GetParam().studentG);
        // The count goes together with the lookup of each name below: one catches missing lines,
        // the other names the solve does not have.
        ASSERT_EQ(lines.size(), exact.size());
        for (const AnswerLine& line : lines) {
            SCOPED_TRACE(line.name);
            ASSERT_TRUE(exact.count(line.name));
            const double value = exact.at(line.name);
            const double size = line.size.value;
            const double tolerance = line.size.tolerance;
            // The size is written with six significant figures, which can move it by at most 5
            // parts in a million; the bound leaves twice that. The tiny fixed term keeps the bound
            // above zero when the value is zero.
            EXPECT_NEAR(size, std::fabs(value), 1e-5 * std::fabs(value) + 1e-9);
            // What g makes of the value: all of a and T, a·t and a·t²/2 of V and DX.
            const double a = exact.at("a");
            const double t = Decimal(p.timeText);
            // The initial velocity does not depend on g, so only the rest of V and DX shifts with
            // it. With v0 = 5, a = -2 and t = 2.4, V is 0.2 but its g part is 4.8. Taking 9.8 for
            // 9.81 moves V by about 0.005, outside one percent of V (0.002) but inside one percent
            // of the g part (0.048).
            const double gPart = line.name == "V"    ? std::fabs(a * t)
                                 : line.name == "DX" ? std::fabs(a * t * t / 2)
                                                     : std::fabs(value);
            const double expected = 0.01 * std::max(std::fabs(value), gPart);
            // The tolerance is rounded up to four figures: it may not fall below one percent, and
            // it can exceed it by no more than one part in a thousand.
            EXPECT_GE(tolerance, expected * (1 - 1e-9));
            EXPECT_LE(tolerance, expected * 1.001 + 1e-12);
            // A student who takes g = 9.8 for 9.81 (or the other way), or rounds to three
            // figures, is right.
            if (GetParam().studentG != 0) {
                const double student = std::fabs(otherG.at(line.name));
                EXPECT_LE(std::fabs(student - size), tolerance)
                    << "g = " << GetParam().studentG << " gives " << student;
            }
            char rounded[32];
            std::snprintf(rounded, sizeof rounded, "%.3g", std::fabs(value));
            // Three figures are off by at most half a percent, as when 1.005 is written as 1.00 or
            // 1.01, so one percent covers them.
            EXPECT_LE(std::fabs(std::stod(rounded) - size), tolerance) << rounded;
            // a and the tensions scale wholly with g, so their tolerance is one percent of the
            // size itself. V and DX are left out because theirs can be large beside a small size.
            // The strict comparison also needs a size above zero, so a balanced problem would fail
            // here.
            if (line.name == "a" || line.name[0] == 'T') {
                EXPECT_GT(0.02 * size, tolerance) << "2 % off is wrong";
            }

            const bool directed = line.name != "T1" && line.name != "T2";
            ASSERT_EQ(line.direction.has_value(), directed);
            if (directed) {
                const Box& box = *line.direction;
                EXPECT_EQ(box.type, "MULTICHOICE");
                EXPECT_EQ(box.weight, cloze.boxes[0].weight);
                ASSERT_EQ(box.alternatives.size(), 3u);
                // The index follows the order up, down, zero of the row's directions.
                const std::size_t right = value > 0 ? 0 : value < 0 ? 1 : 2;
                for (std::size_t i = 0; i < 3; ++i) {
                    EXPECT_EQ(box.alternatives[i].answer, GetParam().directions[i]);
                    EXPECT_EQ(box.alternatives[i].right, i == right) << i;
                }
                ++directionsSeen[right];
            }
        }
    }
    // Both directions came up; a zero needs a system of its own (below).
    EXPECT_GT(directionsSeen[0], 0);
    EXPECT_GT(directionsSeen[1], 0);
}

// The Catalan row has no other g to try: 9.8 for 10 is two percent off, more than the tolerance
// allows. The last argument names each case, and GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Languages, MoodleBoxes,
    ::testing::Values(LanguageRow{"spanish_g_9_81",
                                  Language::Spanish,
                                  {"hacia arriba por su plano", "hacia abajo por su plano",
                                   "ninguno: es cero"},
                                  9810,
                                  9.8},
                      LanguageRow{"catalan_g_10",
                                  Language::Catalan,
                                  {"pla amunt", "pla avall", "cap: és zero"},
                                  10000,
                                  0},
                      LanguageRow{"english_g_9_8",
                                  Language::English,
                                  {"up its plane", "down its plane", "none: it is zero"},
                                  9800,
                                  9.81}),
    [](const auto& row) { return std::string(row.param.name); });

// Two equal bodies on equal planes stay in balance: a is zero, so its box takes 0 with no
// room either way and its direction is "none", while V keeps the initial velocity's
// direction and its one-percent room.
TEST(MoodleBoxes, ABalancedSystemAsksAZeroWithNoDirection) {
    SheetOptions o;
    o.count = 4;
    o.cases = {"01"};
    // The minimum and maximum coincide, and there is a single angle, so both bodies pull with the
    // same force whatever the seed.
    o.masses = {20 * kUnitsPerOne, 20 * kUnitsPerOne, kUnitsPerOne};
    o.angles = {30 * kUnitsPerOne};
    o.motion = true;
    o.initialVelocities = {-2 * kUnitsPerOne, -2 * kUnitsPerOne, kUnitsPerOne};
    o.language = Language::English;
    const Sheet sheet = Make(o);
    const Quiz quiz = ReadQuiz(Xml(sheet));
    ASSERT_EQ(quiz.error, "");
    for (const Question& q : quiz.questions) {
        const ClozeText cloze = ReadCloze(q.text);
        std::string error;
        const auto lines = AnswerLines(cloze, error);
        ASSERT_EQ(error, "");
        // These are a, T1, V and DX in that order; case "01" has no m2 and so no T2. The indexes
        // below rest on this.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0].name, "a");
        EXPECT_EQ(lines[0].size.value, 0);
        EXPECT_EQ(lines[0].size.tolerance, 0);
        ASSERT_TRUE(lines[0].direction);
        EXPECT_TRUE(lines[0].direction->alternatives[2].right);
        EXPECT_EQ(lines[2].name, "V");
        EXPECT_EQ(lines[2].size.value, 2);
        // One percent of 2. With a at zero, g contributes nothing to V, so the tolerance follows
        // from V itself.
        EXPECT_DOUBLE_EQ(lines[2].size.tolerance, 0.02);
        EXPECT_TRUE(lines[2].direction->alternatives[1].right) << "down its plane";
    }
}

// 50 thousandths must come out as 0.05 in every box, however large or small its size, without the
// one-percent rule.
TEST(MoodleBoxes, AnAbsoluteToleranceIsTheSameAmountForEveryBox) {
    SheetOptions o;
    o.count = 20;
    o.seed = 9;
    o.motion = true;
    o.tolerance = {Tolerance::Kind::Absolute, 50};
    const Quiz quiz = ReadQuiz(Xml(Make(o)));
    ASSERT_EQ(quiz.error, "");
    for (const Question& q : quiz.questions) {
        std::string error;
        for (const AnswerLine& line : AnswerLines(ReadCloze(q.text), error)) {
            EXPECT_DOUBLE_EQ(line.size.tolerance, 0.05) << line.name;
        }
        // Checked after the loop because the lines stop at the first bad box: without it, a
        // question with no readable lines would pass.
        EXPECT_EQ(error, "");
    }
}

// ---- Marks ----

struct MarksRow {
    const char* name;
    bool askTensions;
    bool motion;
    std::int64_t marks;  // thousandths
};

void PrintTo(const MarksRow& row, std::ostream* out) {
    *out << row.name;
}

class MoodleMarks : public ::testing::TestWithParam<MarksRow> {};

// Gives the weights of each question's boxes, in the order of the text, and checks on the way that
// the default grade is exactly their sum, written as a whole number.
std::vector<std::vector<int>> Weights(const SheetOptions& o) {
    const Quiz quiz = ReadQuiz(Xml(Make(o)));
    EXPECT_EQ(quiz.error, "");
    std::vector<std::vector<int>> out;
    for (const Question& q : quiz.questions) {
        std::vector<int> weights;
        for (const Box& box : ReadCloze(q.text).boxes) {
            weights.push_back(box.weight);
        }
        EXPECT_EQ(q.defaultGrade,
                  std::to_string(std::accumulate(weights.begin(), weights.end(), 0)));
        out.push_back(weights);
    }
    return out;
}

// Questions with different numbers of boxes must still be worth the same, so the weight changes
// with the count: 2 boxes of weight 3 and 3 boxes of weight 2 both make 6.
TEST_P(MoodleMarks, AreTheSameForEveryQuestionAndSharedEquallyByItsBoxes) {
    SheetOptions o;
    o.count = 40;
    o.seed = 77;
    o.askTensions = GetParam().askTensions;
    o.motion = GetParam().motion;
    o.marksPerQuestion = GetParam().marks;
    const auto weights = Weights(o);
    ASSERT_FALSE(weights.empty());
    const int total = std::accumulate(weights[0].begin(), weights[0].end(), 0);
    std::set<std::size_t> boxCounts;
    for (const std::vector<int>& q : weights) {
        EXPECT_EQ(std::accumulate(q.begin(), q.end(), 0), total);
        for (const int w : q) {
            EXPECT_EQ(w, q[0]);
            EXPECT_GT(w, 0);
        }
        boxCounts.insert(q.size());
    }
    // Only the tensions change the number of boxes from one case to another. Without them each
    // question has the same boxes, and the equal totals would prove little.
    if (o.askTensions) {
        EXPECT_GT(boxCounts.size(), 1u) << "questions of different sizes";
    }
    // Moodle's mark of a question is the sum of its whole-number weights: the marks asked
    // for, times a whole number.
    EXPECT_EQ(static_cast<std::int64_t>(total) * kUnitsPerOne % o.marksPerQuestion, 0);
}

// Each version is a file of its own: a version that happens to lack a case still gives its
// questions the mark of every other version's.
TEST(MoodleMarks, AreTheSameInEveryVersionsFile) {
    // One problem per sheet, so each file knows a single case. The totals can agree only if the
    // weights come from what the options could produce, not from the questions present.
    SheetOptions o;
    o.count = 1;
    o.motion = true;
    std::set<int> totals;
    std::set<std::string> cases;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        o.seed = seed;
        const Sheet sheet = Make(o);
        cases.insert(sheet.problems[0].caseCode);
        for (const std::vector<int>& q : Weights(o)) {
            totals.insert(std::accumulate(q.begin(), q.end(), 0));
        }
    }
    // Makes sure the seeds did bring different cases; with one case throughout, the equal totals
    // below would mean nothing.
    EXPECT_GT(cases.size(), 1u);
    EXPECT_EQ(totals.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Asks, MoodleMarks,
                         ::testing::Values(MarksRow{"acceleration_only", false, false, 1000},
                                           MarksRow{"acceleration_and_tensions", true, false, 1000},
                                           MarksRow{"with_motion_two_marks", true, true, 2000},
                                           MarksRow{"with_motion_two_and_a_half_marks", true, true,
                                                    2500}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- What each question tells the student ----

struct TellsRow {
    const char* name;
    Language language;
    // Empty leaves the choice to the language: a comma in Spanish, a point in English.
    std::optional<DecimalMark> mark;
    std::int64_t gravity;
    // The whole sentence expected, with its decimal mark, searched for as it stands in the
    // question's HTML.
    std::string g;
    std::string decimals;
};

void PrintTo(const TellsRow& row, std::ostream* out) {
    *out << row.name;
}

class MoodleTells : public ::testing::TestWithParam<TellsRow> {};

TEST_P(MoodleTells, WhatGToTakeAndHowToWriteDecimals) {
    SheetOptions o;
    o.count = 5;
    o.language = GetParam().language;
    o.decimalMark = GetParam().mark;
    o.gravity = GetParam().gravity;
    const Quiz quiz = ReadQuiz(Xml(Make(o)));
    ASSERT_EQ(quiz.error, "");
    ASSERT_EQ(quiz.questions.size(), 5u);
    for (const Question& q : quiz.questions) {
        EXPECT_NE(q.text.find(GetParam().g), std::string::npos) << q.text;
        EXPECT_NE(q.text.find(GetParam().decimals), std::string::npos) << q.text;
    }
}

// The two "when asked" rows set a mark of their own, which must reach both the value of g and the
// instruction. A whole g is written without decimals: 10000 thousandths gives "10".
INSTANTIATE_TEST_SUITE_P(
    Languages, MoodleTells,
    ::testing::Values(
        TellsRow{"spanish_comma_by_default", Language::Spanish, std::nullopt, 9810,
                 "Tome g = 9,81 m/s².",
                 "Escriba los decimales con una coma, como en 2,5, y sin separador de miles."},
        TellsRow{"catalan_point_when_asked_g_10", Language::Catalan, DecimalMark::Point, 10000,
                 "Preneu g = 10 m/s².",
                 "Escriviu els decimals amb un punt, com a 2.5, i sense separador de milers."},
        TellsRow{"english_point_by_default_g_9_8", Language::English, std::nullopt, 9800,
                 "Take g = 9.8 m/s².",
                 "Write decimals with a point, as in 2.5, and no thousands separator."},
        TellsRow{"english_comma_when_asked", Language::English, DecimalMark::Comma, 9810,
                 "Take g = 9,81 m/s².",
                 "Write decimals with a comma, as in 2,5, and no thousands separator."}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Versions ----

TEST(MoodleVersions, PutEachVersionsQuestionsInACategoryNamedByItsCode) {
    SheetOptions o;
    o.count = 3;
    o.title = "Dynamics 1/B";
    o.language = Language::English;
    o.versions = 3;
    std::vector<Sheet> sheets;
    for (int v = 0; v < 3; ++v) {
        // A different seed per version, so that the check of the masses below has different
        // problems to tell apart.
        o.seed = 100 + static_cast<std::uint64_t>(v);
        sheets.push_back(Make(o));
        sheets.back().versionIndex = v;
        sheets.back().versionCode = VersionCode(v);
    }
    // The pointers go into the vector, so they are taken only once it is full: another push_back
    // could move the sheets and leave them dangling.
    const Quiz quiz = ReadQuiz(MoodleXml({&sheets[0], &sheets[1], &sheets[2]}, FigureSvg));
    ASSERT_EQ(quiz.error, "");
    // A slash of the title is doubled, so it does not open a subcategory.
    EXPECT_EQ(quiz.categories, (std::vector<std::string>{"$course$/top/Dynamics 1//B/Version A",
                                                         "$course$/top/Dynamics 1//B/Version B",
                                                         "$course$/top/Dynamics 1//B/Version C"}));
    ASSERT_EQ(quiz.questions.size(), 9u);
    // The questions run version by version: for i = 5, 5 / 3 = 1 is version B and 5 % 3 = 2 its
    // third problem.
    for (std::size_t i = 0; i < 9; ++i) {
        const std::string code = VersionCode(static_cast<int>(i / 3));
        EXPECT_EQ(quiz.questions[i].category, "$course$/top/Dynamics 1//B/Version " + code);
        EXPECT_NE(quiz.questions[i].name.find("Version " + code), std::string::npos)
            << quiz.questions[i].name;
        // Each version's own problems.
        EXPECT_NE(quiz.questions[i].text.find(sheets[i / 3].problems[i % 3].massTexts[0]),
                  std::string::npos);
    }

    // One version: no category, so the teacher's import category holds the questions.
    const Quiz single = ReadQuiz(Xml(Make(SheetOptions{})));
    EXPECT_TRUE(single.categories.empty());
}

// ---- The figure ----

TEST(MoodleFigureFile, IsAnSvgTheQuestionShowsAtTheFigureBoxSize) {
    SheetOptions o;
    o.count = 4;
    const Sheet sheet = Make(o);
    const Quiz quiz = ReadQuiz(Xml(sheet));
    ASSERT_EQ(quiz.error, "");
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const Question& q = quiz.questions[i];
        char name[32];
        // Numbered from 1 with three digits, as in "figure-001.svg".
        std::snprintf(name, sizeof name, "figure-%03zu.svg", i + 1);
        EXPECT_EQ(q.fileName, name);
        // Moodle puts the address of the question's attached files in place of "@@PLUGINFILE@@",
        // so the name in the image tag has to equal the attached file's name. The alternative text
        // is Spanish because the options leave the language at its default.
        EXPECT_NE(q.text.find("<img src=\"@@PLUGINFILE@@/" + q.fileName +
                              "\" alt=\"Figura del problema " + std::to_string(i + 1) +
                              "\" width=\"302\" height=\"191\">"),
                  std::string::npos);
        EXPECT_EQ(q.fileBytes.toStdString(), FigureSvg(sheet.problems[i]));
        QXmlStreamReader svg(q.fileBytes);
        ASSERT_TRUE(svg.readNextStartElement());
        EXPECT_EQ(svg.name(), QStringLiteral("svg"));
        // The reader reports only errors it has reached, so the SVG is read through to the end.
        // atEnd also turns true on an error, so malformed input cannot loop for ever.
        while (!svg.atEnd()) {
            svg.readNext();
        }
        EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    }
}

// ---- Cloze syntax ----

struct EscapeRow {
    const char* name;
    std::string text;
    std::string escaped;
};

void PrintTo(const EscapeRow& row, std::ostream* out) {
    *out << row.name;
}

class ClozeEscapes : public ::testing::TestWithParam<EscapeRow> {};

// Checks the escapes twice: as text, and through ReadCloze, which must give back the original.
// Were the "}" of "a}b" not escaped, the box would end after "a" and the rest would spill into the
// text, so the comparison with "x [0] y" would fail.
TEST_P(ClozeEscapes, PutABackslashBeforeEveryCharacterTheSyntaxUses) {
    EXPECT_EQ(ClozeEscaped(GetParam().text), GetParam().escaped);
    // In a box, the choice comes back whole and the box ends where it should.
    const ClozeText cloze = ReadCloze("x " + ClozeChoice(2, {GetParam().text, "other"}, 0) + " y");
    ASSERT_EQ(cloze.error, "");
    ASSERT_EQ(cloze.boxes.size(), 1u);
    EXPECT_EQ(cloze.text, "x [0] y");
    ASSERT_EQ(cloze.boxes[0].alternatives.size(), 2u);
    EXPECT_EQ(cloze.boxes[0].alternatives[0].answer, GetParam().text);
    EXPECT_TRUE(cloze.boxes[0].alternatives[0].right);
    EXPECT_FALSE(cloze.boxes[0].alternatives[1].right);
}

// The expected texts are C++ literals, so "\\" is one backslash. The last row shows that HTML
// characters pass through ClozeEscaped unchanged: it deals with the Cloze syntax alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClozeEscapes,
    ::testing::Values(EscapeRow{"plain_words_stay", "up its plane", "up its plane"},
                      EscapeRow{"closing_brace", "a}b", "a\\}b"},
                      EscapeRow{"hash_that_would_start_feedback", "#1", "\\#1"},
                      EscapeRow{"tilde_that_would_split", "a~b", "a\\~b"},
                      EscapeRow{"slash_quote_and_backslash", "1/2 \"x\" c:\\d",
                                "1\\/2 \\\"x\\\" c:\\\\d"},
                      EscapeRow{"markup_and_apostrophe", "d'1 <b> & co", "d'1 <b> & co"}),
    [](const auto& row) { return std::string(row.param.name); });

struct NumericalRow {
    const char* name;
    int weight;
    double value;
    double tolerance;
    std::string box;
};

void PrintTo(const NumericalRow& row, std::ostream* out) {
    *out << row.name;
}

class ClozeNumericals : public ::testing::TestWithParam<NumericalRow> {};

// The value is rounded to six significant figures and the tolerance up to four, so the room given
// is never less than asked: 0.0007294312 becomes 0.0007295, not 0.0007294.
TEST_P(ClozeNumericals, WriteTheValueAndItsToleranceRoundedUp) {
    EXPECT_EQ(ClozeNumerical(GetParam().weight, GetParam().value, GetParam().tolerance),
              GetParam().box);
}

// A tolerance that already fits in four figures, such as 0.005, must not be pushed up a step.
// Large numbers are filled with zeros, 123456789 giving 123457000, because an exponent would not
// match the plain decimals ReadNumerical accepts.
INSTANTIATE_TEST_SUITE_P(
    Values, ClozeNumericals,
    ::testing::Values(NumericalRow{"thousandths", 1, 3.427, 0.005, "{1:NUMERICAL:=3.427:0.005}"},
                      NumericalRow{"whole_newtons", 1, 233, 0.05, "{1:NUMERICAL:=233:0.05}"},
                      NumericalRow{"six_figures_and_a_tolerance_of_four_rounded_up", 12, 0.07294312,
                                   0.0007294312, "{12:NUMERICAL:=0.0729431:0.0007295}"},
                      NumericalRow{"a_large_value_without_an_exponent", 3, 123456789, 1234567.89,
                                   "{3:NUMERICAL:=123457000:1235000}"},
                      NumericalRow{"a_true_zero", 2, 0, 0, "{2:NUMERICAL:=0:0}"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kavo::worksheet
