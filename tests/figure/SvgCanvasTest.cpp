// The SVG canvas read back by an XML parser: the figure it writes has exactly the calls a
// recording canvas saw for the same drawing, in the box's pixels, and its texts come back
// as they were drawn, whatever characters they hold.
#include "kavo/figure/SvgCanvas.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "kavo/figure/Figure.h"
#include "kavo/figure/RecordingCanvas.h"

namespace kavo::figure {
namespace {

// Numbers are written to a hundredth of a pixel.
constexpr double kPixelTol = 0.006;

// What the SVG holds, one entry a drawing call: a path's segments count one each.
struct Element {
    std::string kind;  // "line", "box", "circle", "triangle", "text"
    // Pixel values in an order fixed by the kind: x1, y1, x2, y2 for a line; x, y, width, height
    // for a box; centre and radius for a circle; three x, y pairs for a triangle; the anchor point
    // for a text. Read and Expected must fill them in the same order, as they are compared by
    // index.
    std::vector<double> numbers;
    std::string text;
    std::string stroke;
    std::string fill;
    double strokeWidth = 0;
};

// An empty error means the whole document was parsed. Otherwise elements holds just what came
// before the failure, so callers check error first.
struct ReadSvg {
    std::vector<Element> elements;
    std::string error;
};

// A missing or non-numeric attribute reads as 0, which shows up later as a mismatch with the
// expected number rather than as a parse error.
double Attribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QString::fromLatin1(name)).toDouble();
}

std::string TextAttribute(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QString::fromLatin1(name)).toString().toStdString();
}

// Returns the drawing elements in document order, which is the order they were drawn in, so the
// caller can compare them one by one with the recorded calls.
ReadSvg Read(const std::string& svg) {
    ReadSvg out;
    QXmlStreamReader xml(QString::fromStdString(svg));
    // Stays true until the first rect is met; later rects are drawing calls.
    bool background = true;
    while (!xml.atEnd()) {
        // End tags, text and an invalid token are passed over here. After a parse error atEnd()
        // turns true, so malformed input ends the loop and is reported below it.
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const std::string name = xml.name().toString().toStdString();
        Element e;
        // The common attributes are taken before the branches because they belong to the current
        // start tag, and reading a text's content moves the reader past it.
        e.stroke = TextAttribute(xml, "stroke");
        e.fill = TextAttribute(xml, "fill");
        e.strokeWidth = Attribute(xml, "stroke-width");
        if (name == "svg") {
            continue;
        }
        if (name == "rect" && background) {
            background = false;  // the box's own background, not a call
            continue;
        }
        if (name == "path") {
            const QStringList tokens =
                xml.attributes().value(QStringLiteral("d")).toString().split(QLatin1Char(' '));
            double x = 0;
            double y = 0;
            // The i + 1 bound drops a last token that has no partner, and an empty path gives no
            // lines.
            for (qsizetype i = 0; i + 1 < tokens.size(); i += 2) {
                const double nx = tokens[i].mid(1).toDouble();
                const double ny = tokens[i + 1].toDouble();
                if (tokens[i].startsWith(QLatin1Char('L'))) {
                    // Each segment copies the path's stroke and width, since the recording canvas
                    // saw one call a segment while the SVG may join several in one path.
                    Element line = e;
                    line.kind = "line";
                    line.numbers = {x, y, nx, ny};
                    out.elements.push_back(line);
                }
                // The pen moves after an M as well as after an L, so the next segment starts where
                // this pair ended.
                x = nx;
                y = ny;
            }
        } else if (name == "rect") {
            e.kind = "box";
            e.numbers = {Attribute(xml, "x"), Attribute(xml, "y"), Attribute(xml, "width"),
                         Attribute(xml, "height")};
            out.elements.push_back(e);
        } else if (name == "circle") {
            e.kind = "circle";
            e.numbers = {Attribute(xml, "cx"), Attribute(xml, "cy"), Attribute(xml, "r")};
            out.elements.push_back(e);
        } else if (name == "polygon") {
            e.kind = "triangle";
            // Points such as "0,0 10,0 5,8" become the six numbers 0, 0, 10, 0, 5, 8.
            for (const QString& pair :
                 xml.attributes().value(QStringLiteral("points")).toString().split(' ')) {
                for (const QString& n : pair.split(',')) {
                    e.numbers.push_back(n.toDouble());
                }
            }
            out.elements.push_back(e);
        } else if (name == "text") {
            e.kind = "text";
            e.numbers = {Attribute(xml, "x"), Attribute(xml, "y")};
            // This must come after the position is read: it advances to the closing tag, where the
            // start tag's attributes are gone. It also undoes the XML escapes, so e.text holds
            // plain characters.
            e.text = xml.readElementText().toStdString();
            out.elements.push_back(e);
        } else {
            // A kind of element not listed above stops the reading, so a new form of output fails
            // the test instead of being skipped.
            out.error = "unexpected element " + name;
            return out;
        }
    }
    if (xml.hasError()) {
        out.error =
            xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber());
    }
    return out;
}

// Every call goes to both canvases; the triangles the SVG fills itself are noted here, so
// the figure draws the same calls into each.
class Both final : public Canvas {
  public:
    // Both canvases are held by reference and must outlive this object.
    Both(SvgCanvas& svg, RecordingCanvas& record) : svg_(svg), record_(record) {}
    void SetScale(const UserScale& s) override { svg_.SetScale(s), record_.SetScale(s); }
    // Questions about state are answered by the recording canvas alone; the setters keep the two
    // canvases in step.
    UserScale Scale() const override { return record_.Scale(); }
    // The noted triangles go with the picture they belonged to, so they match the calls the test
    // takes from after the last Clear.
    void Clear() override { svg_.Clear(), record_.Clear(), triangles.clear(); }
    Point CurrentPosition() const override { return record_.CurrentPosition(); }
    void MoveTo(Point p) override { svg_.MoveTo(p), record_.MoveTo(p); }
    void LineTo(Point to, Rgb c) override { svg_.LineTo(to, c), record_.LineTo(to, c); }
    void FilledBox(Point a, Point b, Rgb f, Rgb o) override {
        svg_.FilledBox(a, b, f, o), record_.FilledBox(a, b, f, o);
    }
    void FilledCircle(Point c, double r, Rgb f, Rgb o) override {
        svg_.FilledCircle(c, r, f, o), record_.FilledCircle(c, r, f, o);
    }
    bool FilledTriangle(Point a, Point b, Point c, Rgb colour) override {
        // The triangle is not passed to the recording canvas, so its place is kept as the number
        // of calls recorded so far. It is noted even if the SVG canvas then returns false, in
        // which case the element counts would differ.
        triangles.push_back({a, b, c, colour, record_.LineWidth(), record_.calls.size()});
        return svg_.FilledTriangle(a, b, c, colour);
    }
    void Text(std::string_view t) override { svg_.Text(t), record_.Text(t); }
    void SetLineWidth(int w) override { svg_.SetLineWidth(w), record_.SetLineWidth(w); }
    int LineWidth() const override { return record_.LineWidth(); }
    void SetFillColour(Rgb c) override { svg_.SetFillColour(c), record_.SetFillColour(c); }
    Rgb FillColour() const override { return record_.FillColour(); }

    struct Triangle {
        Point a, b, c;
        Rgb colour;
        int width;
        std::size_t before;  // recorded calls drawn before it
    };
    std::vector<Triangle> triangles;

  private:
    SvgCanvas& svg_;
    RecordingCanvas& record_;
};

std::string Hex(Rgb c) {
    // Eight bytes hold '#', six digits and the terminator. Red 255, green 0, blue 128 gives
    // "#ff0080".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

// A user point in the figure box's pixels.
std::vector<double> Pixels(Point p, const UserScale& s) {
    // Each axis is shifted to the scale's origin and then stretched to the box. With left 0 and
    // width 100, x = 25 lands a quarter of the way across. A negative width or height turns the
    // axis round; zero is not handled.
    return {(p.x - s.left) * kFigureWidthPx / s.width, (p.y - s.top) * kFigureHeightPx / s.height};
}

void ExpectNumbers(const std::vector<double>& shown, const std::vector<double>& expected) {
    // The size check guards the indexing below. A failed ASSERT leaves just this helper, so the
    // calling test goes on to its next check.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Rounding to a hundredth moves a number by up to 0.005, which the tolerance just covers.
        EXPECT_NEAR(shown[i], expected[i], kPixelTol) << "number " << i;
    }
}

// The element the SVG should hold for a recorded call.
Element Expected(const DrawCall& call) {
    Element e;
    const UserScale& s = call.scale;
    const auto a = Pixels(call.a, s);
    const auto b = Pixels(call.b, s);
    e.strokeWidth = call.width;
    switch (call.kind) {
        case DrawCall::Kind::Line:
            e.kind = "line";
            e.numbers = {a[0], a[1], b[0], b[1]};
            e.stroke = Hex(call.colour);
            break;
        case DrawCall::Kind::Box:
            e.kind = "box";
            // The two corners may come in either order, and a scale may turn an axis round, while
            // an SVG rect needs its top left corner and sizes that are not negative.
            e.numbers = {std::min(a[0], b[0]), std::min(a[1], b[1]), std::fabs(b[0] - a[0]),
                         std::fabs(b[1] - a[1])};
            e.stroke = Hex(call.colour);
            e.fill = Hex(call.fill);
            break;
        case DrawCall::Kind::Circle:
            e.kind = "circle";
            // The radius is scaled by the horizontal factor alone, so the circle stays round even
            // when the two axes have different scales.
            e.numbers = {a[0], a[1], std::fabs(call.radius * kFigureWidthPx / s.width)};
            e.stroke = Hex(call.colour);
            e.fill = Hex(call.fill);
            break;
        case DrawCall::Kind::Text:
            e.kind = "text";
            // SVG places a text by its baseline, which lies below the recorded point by 0.905 of
            // the font size; a 20 px font would give 18.1 px.
            e.numbers = {a[0], a[1] + 0.905 * FigureBoxSvgStyle().fontSizePx};
            e.text = call.text;
            e.strokeWidth = 0;
            break;
        // A Clear has no element of its own. The empty kind left here matches nothing the reader
        // returns.
        case DrawCall::Kind::Clear:
            break;
    }
    return e;
}

struct FigureRow {
    const char* name;
    FigureInput input;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const FigureRow& row, std::ostream* out) {
    *out << row.name;
}

class SvgFigure : public ::testing::TestWithParam<FigureRow> {};

TEST_P(SvgFigure, HoldsTheCallsARecordingCanvasSawInTheBoxPixels) {
    SvgCanvas svg(FigureBoxSvgStyle());
    RecordingCanvas record(kFigureScale, kMassColour);
    Both both(svg, record);
    // One drawing through Both feeds the two canvases, so a difference below comes from the SVG
    // and not from a second run of the figure.
    RedrawFigure(both, DesignedFigureLayout(), GetParam().input);
    const ReadSvg read = Read(svg.Document());
    ASSERT_EQ(read.error, "");

    // The recorded calls with the triangles the SVG filled at their places.
    std::vector<Element> expected;
    const std::vector<DrawCall> calls = record.SinceClear();
    // Triangle::before counts from the start of the whole record, while calls starts after the
    // last Clear. With 12 calls recorded and 10 of them since the Clear, the offset is 2, and a
    // triangle with before = 5 goes in front of calls[3].
    const std::size_t offset = record.calls.size() - calls.size();
    std::size_t next = 0;
    // The extra round at i == calls.size() places triangles drawn after the last recorded call.
    for (std::size_t i = 0; i <= calls.size(); ++i) {
        // Several triangles can share one place when no recorded call came between them, and they
        // keep their drawing order.
        while (next < both.triangles.size() && both.triangles[next].before == offset + i) {
            const auto& t = both.triangles[next++];
            Element e;
            e.kind = "triangle";
            for (const Point p : {t.a, t.b, t.c}) {
                // A noted triangle carries no scale, so this relies on the figure filling its
                // planes under kFigureScale.
                const auto px = Pixels(p, kFigureScale);
                e.numbers.insert(e.numbers.end(), px.begin(), px.end());
            }
            e.fill = e.stroke = Hex(t.colour);
            e.strokeWidth = t.width;
            expected.push_back(e);
        }
        if (i < calls.size()) {
            expected.push_back(Expected(calls[i]));
        }
    }
    // Without these two checks a figure that drew no planes or no texts could still pass the
    // comparison.
    EXPECT_FALSE(both.triangles.empty()) << "the planes are filled as polygons";
    EXPECT_FALSE(record.Texts().empty());

    ASSERT_EQ(read.elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i) + ": " + expected[i].kind);
        const Element& shown = read.elements[i];
        ASSERT_EQ(shown.kind, expected[i].kind);
        ExpectNumbers(shown.numbers, expected[i].numbers);
        EXPECT_EQ(shown.text, expected[i].text);
        // A text's colour and width are not compared, and a line's fill is not either, as Expected
        // leaves them unset.
        if (shown.kind != "text") {
            EXPECT_EQ(shown.stroke, expected[i].stroke);
            EXPECT_EQ(shown.strokeWidth, expected[i].strokeWidth);
        }
        if (shown.kind != "line" && shown.kind != "text") {
            EXPECT_EQ(shown.fill, expected[i].fill);
        }
    }
}

// The case code needs at least two characters: the first switches the horizontal plane, the second
// the right one. "10" gives a horizontal plane and no right plane.
FigureInput Input(double alpha, double beta, const char* caseCode) {
    FigureInput in;
    in.alphaDeg = alpha;
    in.betaDeg = beta;
    in.caseCode = caseCode;
    in.horizontalPlaneUsed = caseCode[0] == '1';
    in.rightPlaneUsed = caseCode[1] == '1';
    return in;
}

// The four rows cover the four combinations of the two plane flags. Row names become test names,
// so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgFigure,
    ::testing::Values(FigureRow{"three_bodies_30_and_60_degrees", Input(30, 60, "11")},
                      FigureRow{"left_plane_and_table_10_degrees", Input(10, 45, "10")},
                      FigureRow{"two_planes_without_table_90_and_5", Input(90, 5, "01")},
                      FigureRow{"one_body_on_45_degrees", Input(45, 45, "00")}),
    [](const auto& row) { return std::string(row.param.name); });

struct TextRow {
    const char* name;
    std::string drawn;
    std::string read;  // what an XML reader gives back
};

void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}

class SvgText : public ::testing::TestWithParam<TextRow> {};

TEST_P(SvgText, ComesBackFromAnXmlReaderAsDrawn) {
    SvgCanvas svg(FigureBoxSvgStyle());
    svg.Clear();
    svg.TextAt({10, 100}, GetParam().drawn);
    const ReadSvg read = Read(svg.Document());
    ASSERT_EQ(read.error, "");
    // The background rect is not counted, so the text is the one element.
    ASSERT_EQ(read.elements.size(), 1u);
    EXPECT_EQ(read.elements[0].text, GetParam().read);
}

// Each byte that cannot be kept comes back as one U+FFFD (EF BF BD): the cut-off E2 82 gives two,
// the surrogate ED A0 80 three. A tab is allowed in XML and stays. Literals are split after a hex
// escape because "\x01b" would be read as one longer escape, and the length 7 counts a, 01, b, 1f,
// c, tab, d.
INSTANTIATE_TEST_SUITE_P(
    Texts, SvgText,
    ::testing::Values(TextRow{"greek_and_subscripts_stay", "α = 30° · T₁", "α = 30° · T₁"},
                      TextRow{"markup_characters", "a<b & c>d \"q\" 'p' ]]>",
                              "a<b & c>d \"q\" 'p' ]]>"},
                      TextRow{"what_looks_like_an_entity", "&amp; &#60;", "&amp; &#60;"},
                      TextRow{"control_characters_xml_forbids",
                              std::string("a\x01"
                                          "b\x1f"
                                          "c\td",
                                          7),
                              "a\xEF\xBF\xBD"
                              "b\xEF\xBF\xBD"
                              "c\td"},
                      TextRow{"bytes_that_are_not_utf8",
                              "m\xff"
                              "1 \xC3 \xE2\x82",
                              "m\xEF\xBF\xBD"
                              "1 \xEF\xBF\xBD "
                              "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      TextRow{"an_overlong_slash_and_a_surrogate", "\xC0\xAF|\xED\xA0\x80",
                              "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SvgCanvas, LeavesOutWhatCannotBeDrawnAndStaysWellFormed) {
    SvgCanvas svg(FigureBoxSvgStyle());
    svg.Clear();
    const double inf = std::numeric_limits<double>::infinity();
    svg.Line({0, 0}, {inf, 10}, kStringColour);
    svg.FilledCircle({std::numeric_limits<double>::quiet_NaN(), 5}, 3, kMassColour, kPulleyOutline);
    // The corner is finite here, yet too far out to fill; the canvas says so by returning false
    // and writes no polygon.
    EXPECT_FALSE(svg.FilledTriangle({0, 0}, {1e300, 0}, {0, 1}, kLeftPlaneColour));
    svg.TextAt({inf, 0}, "x");
    // A line far out is clipped to a few digits, not written with hundreds.
    svg.Line({10, 10}, {1e300, 10}, kStringColour);
    const std::string document = svg.Document();
    const ReadSvg read = Read(document);
    ASSERT_EQ(read.error, "");
    // Of the five calls just the last line may leave an element; the infinite and NaN ones and the
    // triangle leave none.
    ASSERT_EQ(read.elements.size(), 1u) << document;
    EXPECT_EQ(read.elements[0].kind, "line");
    // In plain decimal notation 1e300 alone takes 301 digits, so the bound shows that coordinates
    // were clipped before being written.
    EXPECT_LT(document.size(), 800u);
}

}  // namespace
}  // namespace kavo::figure
