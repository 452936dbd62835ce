// The figure as a worksheet prints it: painted through the device canvas in the print
// style, in grey only, with the planes, the bodies and the arrows looking different, and
// nothing outside its rectangle.
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <set>
#include <tuple>

#include "kavo/figure/DeviceCanvas.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/RecordingCanvas.h"

using namespace kavo::figure;

namespace {

// Checks the print style along two routes. The first draws each sample figure into a recording
// canvas, takes the colours out of the recorded calls and looks them up in the style, while a
// second test compares the looks of ten named colours with one another. The other route paints a
// figure through the device canvas into an image and inspects its pixels. The sample figures in
// kCases serve both routes, by loop and by index, so their order matters to the painting test.
bool IsGrey(const QColor& c) {
    return c.red() == c.green() && c.green() == c.blue();
}

// Searches the looks in order and gives the first match. The pointer leads into the style passed
// in, so that style must outlive it; null means the colour has no look of its own.
const ColourLook* LookOf(const DeviceCanvasStyle& style, Rgb colour) {
    for (const ColourLook& look : style.looks) {
        if (look.colour == colour) {
            return &look;
        }
    }
    return nullptr;
}

// Printed, with friction arrows and the angles' arcs.
FigureInput PrintedWithFriction() {
    FigureInput in{30, 60, true, true, "11"};
    in.style = FigureStyle::Print;
    in.frictionN = {2.0, -1.0, 3.0};
    in.weightN = {10, 10, 10};
    return in;
}

// The data rows of the painting test refer to these by position, so a new case belongs at the end.
const FigureInput kCases[] = {
    {30, 60, true, true, "11"},
    {45, 20, true, false, "10"},
    {90, 90, false, true, "01"},
    {10, 45, false, false, "00"},
    // The print's own marks too.
    PrintedWithFriction(),
};

}  // namespace

class PrintFigureTest : public QObject {
    Q_OBJECT

  private slots:
    void everyColourTheFigureUsesPrintsInGrey() {
        const DeviceCanvasStyle style = PrintFigureStyle(QFont());
        std::set<std::tuple<int, int, int>> seen;
        for (const FigureInput& input : kCases) {
            RecordingCanvas canvas(kFigureScale, kMassColour);
            RedrawFigure(canvas, DesignedFigureLayout(), input);
            for (const DrawCall& call : canvas.SinceClear()) {
                for (const Rgb colour : {call.colour, call.fill}) {
                    // Text is covered by the check of textColour after the loops. For a line, the
                    // value equal to its fill is passed over, so an unused fill does not count as
                    // a printed colour.
                    if (call.kind == DrawCall::Kind::Text || call.kind == DrawCall::Kind::Clear ||
                        (call.kind == DrawCall::Kind::Line && colour == call.fill)) {
                        continue;
                    }
                    seen.insert({colour.r, colour.g, colour.b});
                    const ColourLook* look = LookOf(style, colour);
                    const QString name =
                        QStringLiteral("(%1, %2, %3)").arg(colour.r).arg(colour.g).arg(colour.b);
                    if (!look) {
                        // Without a look there is nothing to replace the colour, so it has to be
                        // grey already.
                        QVERIFY2(IsGrey(QColor(colour.r, colour.g, colour.b)), qPrintable(name));
                        continue;
                    }
                    QVERIFY2(IsGrey(look->stroke) && IsGrey(look->fill), qPrintable(name));
                    QVERIFY2(look->hatch == ColourLook::Hatch::None || IsGrey(look->hatchColour),
                             qPrintable(name));
                }
            }
        }
        // Ground, table, both planes, strings, three kinds of arrow, bodies, pulleys.
        QVERIFY(seen.size() >= 10);
        QVERIFY(IsGrey(QColor(style.textColour.r, style.textColour.g, style.textColour.b)));
    }

    void planesBodiesAndArrowsLookApart() {
        const DeviceCanvasStyle style = PrintFigureStyle(QFont());
        const Rgb apart[] = {
            kLeftPlaneColour, kRightPlaneColour,     kTableColour,  kMassColour,   kTensionColour,
            kStringColour,    kSlopeComponentColour, kWeightColour, kGroundColour, kFrictionColour};
        // Equal looks collapse into one entry of the set: if two of the ten colours shared a look,
        // its size would be 9. The hatch colour is not in the key, so it cannot tell two looks
        // apart here.
        std::set<std::tuple<QRgb, int, double, QRgb, int>> looks;
        for (const Rgb colour : apart) {
            const ColourLook* look = LookOf(style, colour);
            QVERIFY(look);
            looks.insert({look->stroke.rgb(), static_cast<int>(look->strokeStyle),
                          look->widthFactor, look->fill.rgb(), static_cast<int>(look->hatch)});
        }
        QCOMPARE(looks.size(), std::size(apart));
    }

    void paintsItsBoxInsideTheRectangleAndNothingElse_data() {
        QTest::addColumn<int>("figure");
        // The numbers are indexes into kCases, 0 to 3.
        QTest::newRow("three bodies") << 0;
        QTest::newRow("left plane and table") << 1;
        QTest::newRow("two planes at 90 degrees") << 2;
        QTest::newRow("one plane at 10 degrees") << 3;
    }
    void paintsItsBoxInsideTheRectangleAndNothingElse() {
        QFETCH(int, figure);
        QImage image(500, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRectF target(40, 60, 420, 300);
        QRectF box;
        {
            // The inner block ends the painter before the pixels are read; box is declared outside
            // because it is still needed then.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            DeviceCanvas canvas(painter, target, PrintFigureStyle(QFont()));
            box = canvas.BoxRect();
            RedrawFigure(canvas, DesignedFigureLayout(), kCases[figure]);
        }
        // The box keeps its 302 x 191 shape, as wide as the rectangle lets it be, centred.
        QCOMPARE(box.width(), target.width());
        QVERIFY(qAbs(box.height() - target.width() * 191 / 302) < 1e-9);
        QVERIFY(qAbs(box.center().y() - target.center().y()) < 1e-9);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pixels are judged by their centres, hence the 0.5, and one pixel of margin
                // allows for antialiased edges.
                const bool outside =
                    !box.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
                if (outside) {
                    QVERIFY2(c == QColor(Qt::white),
                             qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
                } else if (c.value() < 128) {
                    ++inked;
                }
            }
        }
        // Without this a figure that painted nothing would pass, since a white image has no ink
        // outside the box either.
        QVERIFY(inked > 500);
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(PrintFigureTest)
#include "PrintFigureTest.moc"
