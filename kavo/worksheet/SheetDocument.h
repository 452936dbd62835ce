// The pages of a worksheet, laid out once and painted one at a time onto any QPainter whose
// coordinates are points (1/72 inch): a PDF page or an image for the preview. The sheet opens
// with a head (the title, lines for the name, class and date, the notes a student needs);
// each problem takes its number, its statement, its figure (vectors, through the Canvas
// seam, in the print style) and a framed room to work. The key follows on pages of its own:
// a grid of the answers, then the worked solution of each problem. Every page's footer gives
// the title (shortened at a word), the version, the seed and the page.
// Needs a QGuiApplication for the fonts.
#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "kavo/worksheet/Sheet.h"

class QPainter;

namespace kavo::worksheet {

enum class SheetPart {
    SheetAndKey,  // problems, then the key on pages of its own
    SheetOnly,    // problems only (the key goes to a file of its own)
    KeyOnly,      // the key alone, under the sheet's title
};

class SheetDocument {
  public:
    SheetDocument(const Sheet& sheet, SheetPart part);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    QSizeF PageSize() const { return pageSize_; }  // points
    // The footer's title: the whole title, or as many of its first words as fit in width
    // (points, in the footer's font) followed by an ellipsis.
    QString FooterTitle(double width) const;
    // Paints page 0..PageCount()-1; the painter's coordinates must be points.
    void PaintPage(QPainter& painter, int page) const;

  private:
    struct Block {
        enum class Kind { Head, Problem, KeyHead, GridRows, KeyEntry };
        Kind kind = Kind::Problem;
        std::size_t problem = 0;  // Problem, KeyEntry; GridRows: the first row
        std::size_t rows = 0;     // GridRows: how many
        double x = 0;
        double y = 0;  // top
        double height = 0;
        double workHeight = 0;  // Problem: the framed room to work
    };
    struct Page {
        std::vector<Block> blocks;
    };

    void LayOutProblems();
    void LayOutKey();
    double HeadHeight(bool key) const;
    void PaintHead(QPainter& painter, const Block& block) const;
    void PaintProblem(QPainter& painter, const Block& block) const;
    void PaintGridRows(QPainter& painter, const Block& block) const;
    void PaintKeyEntry(QPainter& painter, const Block& block) const;
    void PaintFooter(QPainter& painter, int page) const;

    const Sheet& sheet_;
    SheetPart part_;
    QSizeF pageSize_;
    double margin_ = 0;
    double contentWidth_ = 0;
    QFont titleFont_;
    QFont labelFont_;
    QFont versionFont_;
    QFont noteFont_;
    QFont headingFont_;
    QFont textFont_;
    QFont workFont_;
    QFont footerFont_;
    QFont keyHeadingFont_;
    QFont gridFont_;
    QFont gridHeadFont_;
    QFont keyEntryFont_;
    QFont keyFont_;
    QFont figureFont_;
    // The head's title and notes, each problem's statement and worked solution, wrapped in
    // the fonts they are drawn in.
    QStringList titleLines_;
    QStringList noteLines_;
    std::vector<QStringList> statementLines_;
    std::vector<QStringList> keyLines_;
    // The key's grid: the columns the sheet asks, and each problem's row.
    std::vector<int> gridColumns_;
    std::vector<std::array<QString, 5>> gridRows_;
    int gridSides_ = 1;  // grids side by side on a page
    double gridWidth_ = 0;
    std::vector<Page> pages_;
};

// A page as an image, pixelsPerPoint pixels to the point (the dialog's preview).
QImage RenderPage(const SheetDocument& document, int page, double pixelsPerPoint);

// The figure of a problem as the main window draws it, as PNG bytes at twice the box's
// size (sharp when Moodle shows it at 302 x 191).
std::string FigurePngBytes(const SheetProblem& problem);

}  // namespace kavo::worksheet
