// The pages of a worksheet, laid out once and painted one at a time onto any QPainter whose
// coordinates are points (1/72 inch): a PDF page or an image for the preview. Each problem
// takes its number, its statement, its figure (vectors, through the Canvas seam, in the
// print style) and a framed room to work; the answer key follows on pages of its own.
// Needs a QGuiApplication for the fonts.
#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "kavo/worksheet/Sheet.h"

class QPainter;

namespace kavo::worksheet {

enum class SheetPart {
    SheetAndKey,  // problems, then the key on pages of its own
    SheetOnly,    // problems only (the key goes to a file of its own)
    KeyOnly,      // the key alone, under the sheet's title line
};

class SheetDocument {
  public:
    SheetDocument(const Sheet& sheet, SheetPart part);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    QSizeF PageSize() const { return pageSize_; }  // points
    // Paints page 0..PageCount()-1; the painter's coordinates must be points.
    void PaintPage(QPainter& painter, int page) const;

  private:
    struct Block {
        enum class Kind { TitleLine, Problem, KeyHeading, KeyEntry };
        Kind kind = Kind::Problem;
        std::size_t problem = 0;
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
    double TitleLineHeight() const;
    void PaintTitleLine(QPainter& painter, double y) const;
    void PaintProblem(QPainter& painter, const Block& block) const;
    void PaintKeyEntry(QPainter& painter, const Block& block) const;
    void PaintFooter(QPainter& painter, int page) const;

    const Sheet& sheet_;
    SheetPart part_;
    QSizeF pageSize_;
    double margin_ = 0;
    double contentWidth_ = 0;
    double columnWidth_ = 0;
    QFont titleFont_;
    QFont labelFont_;
    QFont headingFont_;
    QFont textFont_;
    QFont workFont_;
    QFont footerFont_;
    QFont keyHeadingFont_;
    QFont keyEntryFont_;
    QFont keyFont_;
    QFont figureFont_;
    // Wrapped lines of each problem's statement and key, in the fonts they are drawn in.
    std::vector<QStringList> statementLines_;
    std::vector<QStringList> keyLines_;
    std::vector<Page> pages_;
};

// A page as an image, pixelsPerPoint pixels to the point (the dialog's preview).
QImage RenderPage(const SheetDocument& document, int page, double pixelsPerPoint);

// The figure of a problem as the main window draws it, as PNG bytes at twice the box's
// size (sharp when Moodle shows it at 302 x 191).
std::string FigurePngBytes(const SheetProblem& problem);

}  // namespace kavo::worksheet
