#include "kavo/worksheet/SheetDocument.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "kavo/figure/DeviceCanvas.h"
#include "kavo/figure/Figure.h"
#include "kavo/figure/QPainterCanvas.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

// Every length is in points.
constexpr double kMargin = 42.52;  // 15 mm
constexpr double kFooterFromBottom = 22;
constexpr double kTitleGap = 10;
constexpr double kHeadingHeight = 15;
constexpr double kTextLineHeight = 12.5;
constexpr double kStatementGap = 6;
constexpr double kBlockGap = 14;
constexpr double kFigureWidth = 230;
constexpr double kFigureHeight =
    kFigureWidth * figure::kFigureHeightPx / static_cast<double>(figure::kFigureWidthPx);
// The room to work is at least the figure's height and 40 points more; spare room on a
// page is shared among its problems up to this much.
constexpr double kMinWork = kFigureHeight + 40;
constexpr double kMaxWork = kFigureHeight + 300;
constexpr double kBlankWidth = 80;  // the lines to write the class and the date on
constexpr double kColumnGap = 20;
constexpr double kKeyHeadingHeight = 30;
constexpr double kKeyEntryHeadingHeight = 12;
constexpr double kKeyLineHeight = 10.5;
constexpr double kKeyEntryGap = 8;

constexpr const char* kFontFamily = "Liberation Sans";
const QColor kLabelColour(90, 90, 90);
const QColor kFrameColour(150, 150, 150);

// Two faces only, regular and bold: every face a PDF uses is embedded in it.
QFont MakeFont(double points, bool bold = false) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Design metrics, so the layout measured here is the layout a PDF page gets.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Fonts are measured against a device of 72 dots per inch, where a point is a unit.
const QImage& ReferenceDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

QFontMetricsF Metrics(const QFont& font) {
    return QFontMetricsF(font, &ReferenceDevice());
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Widths of words in one font, each measured once: the statements and keys of a sheet
// repeat the same few words.
class WordWidths {
  public:
    explicit WordWidths(const QFont& font)
        : metrics_(Metrics(font)), blank_(metrics_.horizontalAdvance(QLatin1Char(' '))) {}

    double Blank() const { return blank_; }
    double Of(std::string_view word) {
        const auto found = widths_.find(word);
        if (found != widths_.end()) {
            return found->second;
        }
        const double width = metrics_.horizontalAdvance(FromUtf8(word));
        widths_.emplace(std::string(word), width);
        return width;
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    QFontMetricsF metrics_;
    double blank_;
    std::unordered_map<std::string, double, Hash, std::equal_to<>> widths_;
};

// The engine's CR LF lines, each broken at blanks to fit width; the blanks the engine
// doubled stay doubled. A trailing line end gives no empty last line.
QStringList Wrap(std::string_view text, WordWidths& widths, double width) {
    QStringList out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Greedy: as many words as fit, then the next line from the word that did not.
        std::size_t lineStart = 0;
        double lineWidth = -widths.Blank();
        std::size_t at = 0;
        while (true) {
            const std::size_t blank = line.find(' ', at);
            const std::string_view word = line.substr(at, blank - at);
            const double wordWidth = widths.Of(word);
            if (at > lineStart && lineWidth + widths.Blank() + wordWidth > width) {
                out.push_back(FromUtf8(line.substr(lineStart, at - 1 - lineStart)));
                lineStart = at;
                lineWidth = -widths.Blank();
            }
            lineWidth += widths.Blank() + wordWidth;
            if (blank == std::string_view::npos) {
                break;
            }
            at = blank + 1;
        }
        out.push_back(FromUtf8(line.substr(lineStart)));
    }
    return out;
}

QSizeF PaperSize(Paper paper) {
    return paper == Paper::Letter ? QSizeF(612, 792) : QSizeF(595.276, 841.89);
}

QString Text(SheetTextId id, Language language) {
    return FromUtf8(SheetText(id, language));
}

QString Text(SheetTextId id, Language language, std::initializer_list<std::string_view> args) {
    return QString::fromStdString(SheetText(id, language, args));
}

const figure::FigureLayout& Layout() {
    static const figure::FigureLayout layout = figure::DesignedFigureLayout();
    return layout;
}

}  // namespace

SheetDocument::SheetDocument(const Sheet& sheet, SheetPart part)
    : sheet_(sheet),
      part_(part),
      pageSize_(PaperSize(sheet.options.paper)),
      margin_(kMargin),
      contentWidth_(pageSize_.width() - 2 * kMargin),
      columnWidth_((contentWidth_ - kColumnGap) / 2),
      titleFont_(MakeFont(15, true)),
      labelFont_(MakeFont(10)),
      headingFont_(MakeFont(11, true)),
      textFont_(MakeFont(10)),
      workFont_(MakeFont(8.5)),
      footerFont_(MakeFont(8)),
      keyHeadingFont_(MakeFont(14, true)),
      keyEntryFont_(MakeFont(9.5, true)),
      keyFont_(MakeFont(8.5)),
      // The figure box's font on screen: 8.25 points at 96 dots per inch.
      figureFont_(MakeFont(8.25)) {
    WordWidths statementWords(textFont_);
    WordWidths keyWords(keyFont_);
    for (const SheetProblem& p : sheet_.problems) {
        statementLines_.push_back(Wrap(p.statement, statementWords, contentWidth_));
        keyLines_.push_back(Wrap(p.key, keyWords, columnWidth_));
    }
    if (part_ != SheetPart::KeyOnly) {
        LayOutProblems();
    }
    if (part_ != SheetPart::SheetOnly) {
        LayOutKey();
    }
}

namespace {

// The title line: the title on the left; "Curso: ____  Fecha: ____  Semilla: 12345" on the
// right, or under the title when both do not fit on one line.
struct TitleLine {
    QString title;
    QString classLabel;
    QString dateLabel;
    QString seed;
    double labelsWidth = 0;
    bool twoLines = false;
};

constexpr double kTitleLabelGap = 12;

TitleLine MakeTitleLine(const SheetOptions& o, const QFont& titleFont, const QFont& labelFont,
                        double width) {
    TitleLine line;
    line.title = QString::fromStdString(SheetTitle(o));
    line.classLabel = Text(SheetTextId::ClassLabel, o.language);
    line.dateLabel = Text(SheetTextId::DateLabel, o.language);
    line.seed =
        Text(SheetTextId::SeedLabel, o.language) + QLatin1Char(' ') + QString::number(o.seed);
    const QFontMetricsF label = Metrics(labelFont);
    line.labelsWidth = label.horizontalAdvance(line.classLabel) + 4 + kBlankWidth + kTitleLabelGap +
                       label.horizontalAdvance(line.dateLabel) + 4 + kBlankWidth + kTitleLabelGap +
                       label.horizontalAdvance(line.seed);
    line.twoLines =
        Metrics(titleFont).horizontalAdvance(line.title) + kTitleLabelGap + line.labelsWidth >
        width;
    return line;
}

}  // namespace

double SheetDocument::TitleLineHeight() const {
    const TitleLine line = MakeTitleLine(sheet_.options, titleFont_, labelFont_, contentWidth_);
    return Metrics(titleFont_).height() * (line.twoLines ? 2 : 1) + kTitleGap;
}

void SheetDocument::LayOutProblems() {
    const double bottom = pageSize_.height() - kMargin;
    Page page;
    double y = kMargin;
    page.blocks.push_back({Block::Kind::TitleLine, 0, kMargin, y, TitleLineHeight(), 0});
    y += TitleLineHeight() + kTitleGap;
    const auto finish = [&](double pageTop) {
        // The page's spare room goes to its problems' rooms to work, shared evenly.
        std::vector<Block*> problems;
        for (Block& b : page.blocks) {
            if (b.kind == Block::Kind::Problem) {
                problems.push_back(&b);
            }
        }
        if (!problems.empty()) {
            const double used = problems.back()->y + problems.back()->height;
            const double extra = std::min((bottom - used) / static_cast<double>(problems.size()),
                                          kMaxWork - kMinWork);
            double shift = 0;
            for (Block* b : problems) {
                b->y += shift;
                b->workHeight += extra;
                b->height += extra;
                shift += extra;
            }
        }
        pages_.push_back(std::move(page));
        page = Page{};
        y = pageTop;
    };
    for (std::size_t i = 0; i < sheet_.problems.size(); ++i) {
        const double height = kHeadingHeight +
                              static_cast<double>(statementLines_[i].size()) * kTextLineHeight +
                              kStatementGap + kMinWork;
        const bool pageHasProblem =
            std::any_of(page.blocks.begin(), page.blocks.end(),
                        [](const Block& b) { return b.kind == Block::Kind::Problem; });
        if (pageHasProblem && y + height > bottom) {
            finish(kMargin);
        }
        page.blocks.push_back({Block::Kind::Problem, i, kMargin, y, height, kMinWork});
        y += height + kBlockGap;
    }
    finish(kMargin);
}

void SheetDocument::LayOutKey() {
    const double bottom = pageSize_.height() - kMargin;
    Page page;
    double top = kMargin;  // where the columns start on this page
    if (part_ == SheetPart::KeyOnly) {
        page.blocks.push_back({Block::Kind::TitleLine, 0, kMargin, top, TitleLineHeight(), 0});
        top += TitleLineHeight() + kTitleGap;
    }
    page.blocks.push_back({Block::Kind::KeyHeading, 0, kMargin, top, kKeyHeadingHeight, 0});
    top += kKeyHeadingHeight;
    // Entries run down the left column, then the right one, and are never split.
    int column = 0;
    double y = top;
    for (std::size_t i = 0; i < sheet_.problems.size(); ++i) {
        const double height =
            kKeyEntryHeadingHeight + static_cast<double>(keyLines_[i].size()) * kKeyLineHeight;
        if (y > top && y + height > bottom) {
            if (column == 0) {
                column = 1;
            } else {
                pages_.push_back(std::move(page));
                page = Page{};
                column = 0;
                top = kMargin;
            }
            y = top;
        }
        const double x = kMargin + column * (columnWidth_ + kColumnGap);
        page.blocks.push_back({Block::Kind::KeyEntry, i, x, y, height, 0});
        y += height + kKeyEntryGap;
    }
    pages_.push_back(std::move(page));
}

void SheetDocument::PaintPage(QPainter& painter, int index) const {
    if (index < 0 || index >= PageCount()) {
        return;
    }
    const Page& page = pages_[static_cast<std::size_t>(index)];
    const Language language = sheet_.options.language;
    for (const Block& block : page.blocks) {
        switch (block.kind) {
            case Block::Kind::TitleLine:
                PaintTitleLine(painter, block.y);
                break;
            case Block::Kind::Problem:
                PaintProblem(painter, block);
                break;
            case Block::Kind::KeyHeading:
                painter.setFont(keyHeadingFont_);
                painter.setPen(Qt::black);
                painter.drawText(QPointF(block.x, block.y + Metrics(keyHeadingFont_).ascent()),
                                 Text(SheetTextId::KeyHeading, language));
                break;
            case Block::Kind::KeyEntry:
                PaintKeyEntry(painter, block);
                break;
        }
    }
    PaintFooter(painter, index);
}

void SheetDocument::PaintTitleLine(QPainter& painter, double y) const {
    const TitleLine line = MakeTitleLine(sheet_.options, titleFont_, labelFont_, contentWidth_);
    const QFontMetricsF title = Metrics(titleFont_);
    const QFontMetricsF label = Metrics(labelFont_);
    const double titleBaseline = y + title.ascent();
    painter.setPen(Qt::black);
    painter.setFont(titleFont_);
    painter.drawText(QPointF(margin_, titleBaseline),
                     title.elidedText(line.title, Qt::ElideRight, contentWidth_));

    const double baseline = line.twoLines ? titleBaseline + title.height() : titleBaseline;
    double x = margin_ + contentWidth_ - line.labelsWidth;
    painter.setFont(labelFont_);
    const QPen blankPen(kLabelColour, 0.6);
    for (const QString& text : {line.classLabel, line.dateLabel}) {
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x, baseline), text);
        x += label.horizontalAdvance(text) + 4;
        painter.setPen(blankPen);
        painter.drawLine(QPointF(x, baseline + 2), QPointF(x + kBlankWidth, baseline + 2));
        x += kBlankWidth + kTitleLabelGap;
    }
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, baseline), line.seed);

    const double rule = baseline - title.ascent() + title.height() + kTitleGap / 2;
    painter.setPen(QPen(kFrameColour, 0.8));
    painter.drawLine(QPointF(margin_, rule), QPointF(margin_ + contentWidth_, rule));
}

void SheetDocument::PaintProblem(QPainter& painter, const Block& block) const {
    const Language language = sheet_.options.language;
    const SheetProblem& problem = sheet_.problems[block.problem];
    painter.setPen(Qt::black);
    painter.setFont(headingFont_);
    painter.drawText(QPointF(block.x, block.y + Metrics(headingFont_).ascent()),
                     Text(SheetTextId::ProblemHeading, language, {std::to_string(problem.number)}));

    painter.setFont(textFont_);
    const double ascent = Metrics(textFont_).ascent();
    double y = block.y + kHeadingHeight;
    for (const QString& line : statementLines_[block.problem]) {
        painter.drawText(QPointF(block.x, y + ascent), line);
        y += kTextLineHeight;
    }
    y += kStatementGap;

    const QRectF work(block.x, y, contentWidth_, block.workHeight);
    painter.setPen(QPen(kFrameColour, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(work);
    {
        figure::DeviceCanvas canvas(painter, QRectF(block.x, y, kFigureWidth, kFigureHeight),
                                    figure::PrintFigureStyle(figureFont_));
        figure::RedrawFigure(canvas, Layout(), problem.figure);
    }
    painter.setFont(workFont_);
    painter.setPen(kLabelColour);
    painter.drawText(QPointF(block.x + kFigureWidth + 8, y + 4 + Metrics(workFont_).ascent()),
                     Text(SheetTextId::WorkLabel, language));
}

void SheetDocument::PaintKeyEntry(QPainter& painter, const Block& block) const {
    const Language language = sheet_.options.language;
    const SheetProblem& problem = sheet_.problems[block.problem];
    painter.setPen(Qt::black);
    painter.setFont(keyEntryFont_);
    painter.drawText(QPointF(block.x, block.y + Metrics(keyEntryFont_).ascent()),
                     Text(SheetTextId::ProblemHeading, language, {std::to_string(problem.number)}));
    painter.setFont(keyFont_);
    const double ascent = Metrics(keyFont_).ascent();
    double y = block.y + kKeyEntryHeadingHeight;
    for (const QString& line : keyLines_[block.problem]) {
        painter.drawText(QPointF(block.x, y + ascent), line);
        y += kKeyLineHeight;
    }
}

void SheetDocument::PaintFooter(QPainter& painter, int page) const {
    const Language language = sheet_.options.language;
    const QString text = QString::fromStdString(SheetTitle(sheet_.options)) +
                         QStringLiteral("  ·  ") + Text(SheetTextId::SeedLabel, language) +
                         QLatin1Char(' ') + QString::number(sheet_.options.seed) +
                         QStringLiteral("  ·  ") +
                         Text(SheetTextId::PageFooter, language,
                              {std::to_string(page + 1), std::to_string(PageCount())});
    const QFontMetricsF metrics = Metrics(footerFont_);
    painter.setFont(footerFont_);
    painter.setPen(kLabelColour);
    const QString shown = metrics.elidedText(text, Qt::ElideMiddle, contentWidth_);
    painter.drawText(QPointF(margin_ + (contentWidth_ - metrics.horizontalAdvance(shown)) / 2,
                             pageSize_.height() - kFooterFromBottom),
                     shown);
}

QImage RenderPage(const SheetDocument& document, int page, double pixelsPerPoint) {
    const QSizeF size = document.PageSize() * pixelsPerPoint;
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())),
                 QImage::Format_RGB32);
    // 72 dots per inch: a point of the layout is a pixel before the scale.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    document.PaintPage(painter, page);
    painter.end();
    return image;
}

std::string FigurePngBytes(const SheetProblem& problem) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSizeF(8.25);
    figure::QPainterCanvas canvas(figure::FigureBoxStyle(font), 2.0);
    figure::RedrawFigure(canvas, Layout(), problem.figure);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    canvas.Image().save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace kavo::worksheet
