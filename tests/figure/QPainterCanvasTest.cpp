// The figure as it lands in the kept image: colours at known points, at ratio 1 and on a
// high-DPI screen, and the saved BMP read back.
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "kavo/figure/Figure.h"
#include "kavo/figure/MotionGraphs.h"
#include "kavo/figure/QPainterCanvas.h"

using namespace kavo::figure;

namespace {

// The QColor is opaque, as the pixels read from the image are expected to be; QColor's comparison
// includes alpha.
QColor Colour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Fixed family and size, because the label tests count and locate inked pixels. Qt substitutes
// another family if this one is not installed, and the ink then changes shape.
QFont BoxFont() {
    QFont font("Liberation Sans");
    font.setPointSizeF(8.25);
    return font;
}

// The logical pixel of a point in drawing units.
QPoint FigurePixel(double x, double y) {
    // x is counted from 0, so this holds while the figure's left edge is 0. In y both the distance
    // from the top and the height are negative, so the quotient is positive and grows downwards.
    // The casts cut off the fraction, giving the pixel that contains the point.
    return QPoint(static_cast<int>(x * kFigureWidthPx / kFigureScale.width),
                  static_cast<int>((y - kFigureScale.top) * kFigureHeightPx / kFigureScale.height));
}

// pixelColor counts device pixels whatever ratio the image carries, so the logical position is
// multiplied first: at ratio 1.5, logical 5 becomes device pixel 7.
QColor At(const QImage& image, QPoint logical) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(logical.x() * dpr),
                            static_cast<int>(logical.y() * dpr));
}

}  // namespace

// Draws through QPainterCanvas and inspects the resulting pixels. Qt Test runs each private slot
// as a test; a slot ending in _data fills the table for the slot of the same name, which then runs
// once per row. The names and types in QFETCH have to match the columns added there.
class QPainterCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void figureColoursAtKnownPoints_data() {
        QTest::addColumn<double>("dpr");
        QTest::newRow("ordinary screen") << 1.0;
        QTest::newRow("high-DPI screen, ratio 2") << 2.0;
        QTest::newRow("fractional ratio 1.5") << 1.5;
    }

    // Draws the default figure at the row's ratio and probes one point in each coloured area.
    void figureColoursAtKnownPoints() {
        QFETCH(double, dpr);
        QPainterCanvas canvas(FigureBoxStyle(BoxFont()), dpr);
        RedrawFigure(canvas, DesignedFigureLayout(), FigureInput{});
        const QImage& image = canvas.Image();
        // Sizes round to the nearest device pixel: at ratio 1.5, 302 becomes 453 and 191 becomes
        // 286.5, rounded to 287.
        QCOMPARE(image.size(), QSize(qRound(302 * dpr), qRound(191 * dpr)));
        QCOMPARE(image.devicePixelRatio(), dpr);

        // Optional dump for looking at the result: the variable names a directory, which must
        // already exist because save does not create it. The ratio goes into the file name, so
        // rows do not overwrite each other.
        if (qEnvironmentVariableIsSet("KAVO_FIGURE_DUMP")) {
            image.save(
                QString("%1/figure-%2.png").arg(qEnvironmentVariable("KAVO_FIGURE_DUMP")).arg(dpr));
        }

        // Positions are in drawing units, y upwards. The colours are compared exactly, so a probe
        // has to lie in a solid area, away from outlines and labels.
        struct Probe {
            const char* what;
            double x, y;
            Rgb colour;
        };
        const Probe probes[] = {
            {"background above the table", 150, 110, kFigureBackground},
            {"table", 90, 30, kTableColour},
            {"left plane", 50, 10, kLeftPlaneColour},
            {"right plane", 180, 10, kRightPlaneColour},
            {"drawn ground", 150, -10, kGroundColour},
            {"mass 1", 30.74 + 3, 42.85 - 5, kMassColour},
            {"mass 2", 108, 73, kMassColour},
            {"left pulley", 59.55 - 2, 66.39 + 2.5, kPulleyFill},
        };
        for (const Probe& p : probes) {
            const QColor actual = At(image, FigurePixel(p.x, p.y));
            QVERIFY2(actual == Colour(p.colour),
                     qPrintable(QString("%1: %2").arg(p.what, actual.name())));
        }
        // The logical image has the same size at each ratio, so FigurePixel indexes it directly,
        // without At.
        const QImage logical = canvas.LogicalImage();
        QCOMPARE(logical.size(), QSize(302, 191));
        QCOMPARE(logical.pixelColor(FigurePixel(90, 30)), Colour(kTableColour));
    }

    // The planes are filled in one go; the hatch they replace is the reference. Inside a plane
    // every pixel must match it; only pixels along the edges (where the strokes' ends left a
    // ragged row) may differ.
    void filledPlanesMatchTheHatchInside_data() {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("angleDeg");
        QTest::newRow("first drawing, 1 wide, 45 degrees") << 1.0 << 1 << 45.0;
        QTest::newRow("later drawings, 2 wide, 45 degrees") << 1.0 << 2 << 45.0;
        // The base is 60 / tan(7.5°), about 456 units, so the foot lies near x = -392 and much of
        // the triangle falls left of x = 0. At 85 degrees the base is only about 5.2 units.
        QTest::newRow("flat plane, 7.5 degrees") << 1.0 << 1 << 7.5;
        QTest::newRow("steep plane, 85 degrees, 2 wide") << 1.0 << 2 << 85.0;
        QTest::newRow("high-DPI, ratio 2, 30 degrees") << 2.0 << 1 << 30.0;
        QTest::newRow("fractional ratio 1.5, 62.5 degrees, 2 wide") << 1.5 << 2 << 62.5;
    }

    // Draws the same plane twice, once as a hatch of strokes and once as a filled triangle, over
    // the same table box and with the same line width, so differences come from the way of filling
    // alone.
    void filledPlanesMatchTheHatchInside() {
        QFETCH(double, dpr);
        QFETCH(int, width);
        QFETCH(double, angleDeg);
        const double tanA = std::tan(angleDeg * 3.14159265358979 / 180);
        const double xl = 64.07;
        const double xa = xl - 60 / tanA;
        QPainterCanvas hatched(FigureBoxStyle(BoxFont()), dpr);
        QPainterCanvas filled(FigureBoxStyle(BoxFont()), dpr);
        for (QPainterCanvas* c : {&hatched, &filled}) {
            c->SetLineWidth(width);
            c->FilledBox({xl, 0}, {xl + 100, 60}, kTableColour, kTableColour);
        }
        for (double x = xa; x <= xl; x += 0.5) {
            // Each stroke runs parallel to the slope up to the plane's vertical side. At 45
            // degrees the first goes from (4.07, 0) to (64.07, 60); they shrink to a point at xl.
            hatched.Line({x, 0}, {xl, (xl - x) * tanA}, kLeftPlaneColour);
        }
        // The return value must be true, or the triangle was not filled and the comparison would
        // have nothing to compare.
        QVERIFY(filled.FilledTriangle({xa, 0}, {xl, 0}, {xl, 60}, kLeftPlaneColour));

        const QImage& a = hatched.Image();
        const QImage& b = filled.Image();
        // Grows with the ratio, as strokes cover more device pixels: 2 at ratio 1, 3 at ratios 1.5
        // and 2.
        const int reach = static_cast<int>(std::ceil(dpr)) + 1;
        // A pixel is inside when the hatch gives every pixel within reach its colour.
        const auto inside = [&](int x, int y) {
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    // Only the hatched image decides. Pixels closer to the image border than reach
                    // never count as inside, because part of their neighbourhood does not exist.
                    if (!a.valid(x + dx, y + dy) || a.pixel(x + dx, y + dy) != a.pixel(x, y)) {
                        return false;
                    }
                }
            }
            return true;
        };
        int planePixels = 0;
        int filledPixels = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                planePixels += a.pixelColor(x, y) == Colour(kLeftPlaneColour) ? 1 : 0;
                filledPixels += b.pixelColor(x, y) == Colour(kLeftPlaneColour) ? 1 : 0;
                // The cheap comparison comes first, so the neighbourhood is searched only for
                // pixels that differ.
                if (a.pixel(x, y) != b.pixel(x, y) && inside(x, y)) {
                    QFAIL(qPrintable(QString("pixel (%1, %2) inside differs").arg(x).arg(y)));
                }
            }
        }
        // The edges stay put: the areas differ by less than a one-pixel band along the edges.
        const double basePx = (xl - xa) * kFigureWidthPx / kFigureScale.width * dpr;
        const double heightPx = 60 * kFigureHeightPx / -kFigureScale.height * dpr;
        // Adds the lengths of the three sides in device pixels, with x and y scaled separately.
        // This bounds the difference in area even where single edge pixels may differ.
        const double edgesPx = basePx + heightPx + std::hypot(basePx, heightPx);
        QVERIFY2(std::abs(filledPixels - planePixels) < edgesPx,
                 qPrintable(QString("%1 hatched, %2 filled").arg(planePixels).arg(filledPixels)));
    }

    void labelsAreDrawnInTheTextColour() {
        QPainterCanvas canvas(FigureBoxStyle(BoxFont()));
        PrintAt(canvas, 100, 100, "m1");
        const QImage& image = canvas.Image();
        // The text hangs below and right of its corner, and darkens some pixels there.
        const QPoint corner = FigurePixel(100, 100);
        // Text edges are smoothed, so only clearly dark pixels count, in a patch of 14 by 12
        // pixels from the corner.
        int dark = 0;
        for (int y = corner.y(); y < corner.y() + 12; ++y) {
            for (int x = corner.x(); x < corner.x() + 14; ++x) {
                dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            }
        }
        QVERIFY(dark > 5);
        // Two rows above the corner the whole width must still be background: text may not reach
        // above its anchor.
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(image.pixelColor(x, corner.y() - 2), Colour(kFigureBackground));
        }
    }

    // The box a printed figure keeps its labels apart by holds every pixel the label inks.
    void labelRectHoldsTheDrawnText_data() {
        QTest::addColumn<QString>("text");
        // The angles come with a decimal comma and with a point. The bytes are UTF-8, hence
        // fromUtf8.
        for (const char* text :
             {"m1", "m2", "m3", "T1", "T2", "F1", "F1x", "F2", "F3x", "Fr1", "Fr2", "Fr3",
              "5\xC2\xB0", "90\xC2\xB0", "37,5\xC2\xB0", "88.5\xC2\xB0"}) {
            QTest::newRow(text) << QString::fromUtf8(text);
        }
    }
    void labelRectHoldsTheDrawnText() {
        QFETCH(QString, text);
        const std::string utf8 = text.toStdString();
        QPainterCanvas canvas(FigureBoxStyle(BoxFont()));
        PrintAt(canvas, 100, 100, utf8);
        const QImage& image = canvas.Image();
        // The rectangle is in drawing units, with y upwards and its size positive downwards from
        // the top. Subtracting from the scale's top turns y over into pixel rows.
        const FigureRect units = LabelRect({100, 100}, utf8);
        const double pxX = kFigureWidthPx / kFigureScale.width;
        const double pxY = kFigureHeightPx / -kFigureScale.height;
        const QRectF box((units.left - kFigureScale.left) * pxX,
                         (kFigureScale.top - units.top) * pxY, units.width * pxX,
                         units.height * pxY);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != Colour(kFigureBackground)) {
                    ++inked;
                    // A pixel counts by its centre, hence the 0.5: ink in column 10 needs 10.5
                    // within the box.
                    QVERIFY2(box.contains(QPointF(x + 0.5, y + 0.5)),
                             qPrintable(QStringLiteral("ink at %1, %2 outside").arg(x).arg(y)));
                }
            }
        }
        // Without this a label that drew nothing would pass, since the loop checks inked pixels
        // only.
        QVERIFY(inked > 5);
    }

    // Index 0 is the velocity graph and 1 the displacement graph. At ratio 2 the image of 222 by
    // 158 stands for 111 by 79 logical pixels, and the probe sits in its top left corner.
    void graphBoxesUseTheirBackgrounds() {
        for (int graph : {0, 1}) {
            QPainterCanvas canvas(GraphBoxStyle(graph, BoxFont()), 2.0);
            GraphScale scale = kDesignedGraphScale;
            if (graph == 0) {
                VelocityGraph(canvas, scale, 1, 1, 5);
            } else {
                DisplacementGraph(canvas, scale, 1, 1, 5);
            }
            const QImage& image = canvas.Image();
            QCOMPARE(image.size(), QSize(222, 158));
            QCOMPARE(image.pixelColor(2, 2),
                     Colour(graph == 0 ? kVelocityGraphBackground : kDisplacementGraphBackground));
        }
    }

    // A move to a screen of another ratio draws everything since the last clearing again: the
    // kept image is the one drawn at the new ratio from the start, not a blurred rescale.
    void ratioChangeRedrawsAtFullSharpness_data() {
        // The box is -1 for the figure, otherwise the index of the graph.
        QTest::addColumn<int>("box");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("figure, ratio 1 to 2") << -1 << 1.0 << 2.0;
        QTest::newRow("figure, ratio 2 to 1.5") << -1 << 2.0 << 1.5;
        QTest::newRow("velocity graph with its grid drawn twice, 1 to 2") << 0 << 1.0 << 2.0;
        QTest::newRow("displacement graph, 1 to 2") << 1 << 1.0 << 2.0;
    }

    void ratioChangeRedrawsAtFullSharpness() {
        QFETCH(int, box);
        QFETCH(double, from);
        QFETCH(double, to);
        // The scale is local and starts afresh on each call, so both canvases get identical
        // drawing calls.
        auto draw = [box](QPainterCanvas& canvas) {
            GraphScale scale = kDesignedGraphScale;
            if (box < 0) {
                RedrawFigure(canvas, DesignedFigureLayout(), FigureInput{});
            } else if (box == 0) {
                // This grid is wiped when the graph clears the box. The second one is drawn over
                // the finished graph with the fitted scale, so drawing again has to use the scale
                // that belongs to each call.
                DrawGraphGrid(canvas, scale);
                VelocityGraph(canvas, scale, 1, 2, 7);
                DrawGraphGrid(canvas, scale);
            } else {
                DisplacementGraph(canvas, scale, 3, -1, 4);
            }
        };
        const CanvasStyle style =
            box < 0 ? FigureBoxStyle(BoxFont()) : GraphBoxStyle(box, BoxFont());
        QPainterCanvas moved(style, from);
        draw(moved);
        (void)moved.Image();
        // The image was already requested at the old ratio, so the change has to replace a
        // finished image and not just precede the first one.
        moved.SetDevicePixelRatio(to);
        QPainterCanvas drawnThere(style, to);
        draw(drawnThere);
        QCOMPARE(moved.Image(), drawnThere.Image());
        // Comparing two QImages looks at size, format and pixels but not at the ratio, so that is
        // checked separately.
        QCOMPARE(moved.Image().devicePixelRatio(), to);

        // Drawing goes on from where it was: the position and the system are kept.
        QCOMPARE(moved.Scale(), drawnThere.Scale());
        QCOMPARE(moved.CurrentPosition(), drawnThere.CurrentPosition());
    }

    // The calls build on each other in one canvas, and the last checks read what they leave
    // together.
    void nonFiniteAndFarAwayDrawingIsHarmless() {
        QPainterCanvas canvas(FigureBoxStyle(BoxFont()));
        const double inf = std::numeric_limits<double>::infinity();
        canvas.Line({0, 0}, {inf, 5}, kStringColour);
        canvas.Line({-1e300, -1e300}, {1e300, 1e300}, kStringColour);
        // Out of range but finite, so it must be clipped and not skipped: it covers the whole
        // figure and gives pixel (5, 5) its table colour.
        canvas.FilledBox({-1e300, 1e300}, {1e300, -1e300}, kTableColour, kTableColour);
        // Its left edge is at 1e300 - 1e300 = 0. It comes after the box, yet pixel (5, 5) must
        // keep the table colour.
        canvas.FilledCircle({1e300, 0}, 1e300, kMassColour, kMassColour);
        canvas.TextAt({std::nan(""), 0}, "x");
        // A scale without width or height cannot map points to pixels; it is ignored and the
        // previous one stays in force.
        canvas.SetScale({0, 0, 0, 0});
        QCOMPARE(canvas.Scale(), kFigureScale);
        QCOMPARE(canvas.Image().pixelColor(5, 5), Colour(kTableColour));
    }

    // Draws at ratio 2 but saves the logical image, so the file has 302 by 191 pixels whatever the
    // screen.
    void savedBmpReadsBackWithTheFigureColours() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QPainterCanvas canvas(FigureBoxStyle(BoxFont()), 2.0);
        RedrawFigure(canvas, DesignedFigureLayout(), FigureInput{});
        const QString path = dir.filePath("figure.bmp");
        const BmpResult result = SaveImageAsBmp(canvas.LogicalImage(), path.toStdString());
        QVERIFY2(result.ok, result.error.c_str());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        // 302 pixels of 3 bytes, padded to 908 bytes a row.
        QCOMPARE(bytes.size(), 54 + 908 * 191);

        QImage back;
        QVERIFY(back.loadFromData(bytes, "BMP"));
        QCOMPARE(back.size(), QSize(302, 191));
        // The format stores 24-bit colours without loss, so they must match exactly. Points at
        // different heights would also show rows written upside down.
        QCOMPARE(back.pixelColor(FigurePixel(150, 110)), Colour(kFigureBackground));
        QCOMPARE(back.pixelColor(FigurePixel(90, 30)), Colour(kTableColour));
        QCOMPARE(back.pixelColor(FigurePixel(50, 10)), Colour(kLeftPlaneColour));
        QCOMPARE(back.pixelColor(FigurePixel(180, 10)), Colour(kRightPlaneColour));
    }
};

// Creates the application object that fonts and text drawing need before the tests run. The moc
// file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(QPainterCanvasTest)
#include "QPainterCanvasTest.moc"
