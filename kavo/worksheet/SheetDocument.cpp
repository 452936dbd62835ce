/*
 * Turns a sheet into pages of drawable blocks and paints those pages with any QPainter whose unit
 * is a point. The SheetDocument constructor does the measuring that decides the pages: it breaks
 * the texts into lines, then places heads, problems, answer grids and worked solutions as blocks
 * with fixed positions. PaintPage afterwards only reads that state, so pages can be painted in any
 * order and more than once. Layout and painting add up the same heights separately, so a spacing
 * changed in one has to change in the other. RenderPage paints one page into an image, while
 * FigurePngBytes draws a single problem's figure without a document.
 */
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
// Measured from the page's bottom edge to the footer's baseline. It is less than kMargin, so the
// footer stands inside the bottom margin and the layout needs to reserve no room for it.
constexpr double kFooterFromBottom = 22;
// The space below the sheet's head. PaintHead draws its rule in the middle of it, 5 points below
// the end of the head block.
constexpr double kTitleGap = 10;
constexpr double kHeadingHeight = 15;
// Whole points: the PDF writer sets text in whole points, and the layout measures what it draws.
constexpr double kStatementPoints = 11;
// Line steps are constants, not font metrics: the layout multiplies them by the number of wrapped
// lines, and painting steps down by the same constant, so a block's text fills just the height
// reserved for it.
constexpr double kTextLineHeight = 14;
constexpr double kStatementGap = 6;
constexpr double kBlockGap = 14;
constexpr double kFigureWidth = 230;
// The height follows from the width in the proportions of the figure's pixel size, so a new width
// keeps the figure's shape and also moves kMinWork and kMaxWork.
constexpr double kFigureHeight =
    kFigureWidth * figure::kFigureHeightPx / static_cast<double>(figure::kFigureWidthPx);
// The room to work is at least the figure's height and 40 points more; spare room on a
// page is shared among its problems up to this much.
constexpr double kMinWork = kFigureHeight + 40;
constexpr double kMaxWork = kFigureHeight + 300;
constexpr double kBlankWidth = 80;  // the lines to write the class and the date on
constexpr double kKeyHeadingHeight = 30;
constexpr double kKeyEntryHeadingHeight = 14;
constexpr double kKeyLineHeight = 12;
constexpr double kKeyEntryGap = 8;
constexpr double kKeyIndent = 10;
// The key's grid: a problem's number, then a value a column.
constexpr double kGridRowHeight = 12;
constexpr double kGridNumberWidth = 58;
constexpr double kGridValueWidth = 60;
constexpr double kGridGap = 20;
const QColor kGridStripe(238, 238, 238);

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
    // 72 dots per inch are 72 / 0.0254 = 2834.6 dots per metre, set as 2835. RenderPage gives its
    // image the same density, so text takes the room there that was measured here. The image is
    // static because it is the same for every measurement and needs to be built only once.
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
    // blank_ is measured with metrics_, which therefore has to stay declared before it: members
    // are initialised in the order of their declaration, not of this list.
    explicit WordWidths(const QFont& font)
        : metrics_(Metrics(font)), blank_(metrics_.horizontalAdvance(QLatin1Char(' '))) {}

    double Blank() const { return blank_; }
    double Of(std::string_view word) {
        const auto found = widths_.find(word);
        if (found != widths_.end()) {
            return found->second;
        }
        const double width = metrics_.horizontalAdvance(FromUtf8(word));
        // The key is a copy of the word. The callers' texts are often temporary strings built for
        // one problem, while the widths are kept for the next ones, so a stored view would dangle.
        widths_.emplace(std::string(word), width);
        return width;
    }

  private:
    // Together with std::equal_to<>, is_transparent lets find take a string_view directly, so
    // looking up a word already measured allocates no string.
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
        // Without a line end, end is npos and substr takes all that is left. A line end at the
        // very end leaves text empty and stops the loop, but an empty line between two others
        // still gives an empty string in the result.
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Lines that end in a bare newline, as the constructor joins them, pass through unchanged;
        // only a CR before the newline is dropped.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Greedy: as many words as fit, then the next line from the word that did not.
        std::size_t lineStart = 0;
        // Starts one blank below zero because each word adds a blank and its own width: the first
        // word of a line then counts its width alone.
        double lineWidth = -widths.Blank();
        std::size_t at = 0;
        while (true) {
            const std::size_t blank = line.find(' ', at);
            // A doubled blank gives an empty word here. It adds no width of its own but one more
            // blank, which is how doubled blanks are kept and counted. After the last blank, blank
            // is npos and substr runs to the end of the line.
            const std::string_view word = line.substr(at, blank - at);
            const double wordWidth = widths.Of(word);
            // The first test keeps a word wider than the whole line on a line of its own instead
            // of putting an empty line before it. With a width of 100, a blank of 3 and words of
            // 40, 50 and 30, the line grows to 40, then 93; the third word would make it 126, so
            // it opens the next line.
            if (at > lineStart && lineWidth + widths.Blank() + wordWidth > width) {
                // at - 1 is the blank before the word that did not fit; it is left out, so the
                // finished line does not end in the blank it was broken at.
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

// Letter is 8.5 by 11 inches at 72 points an inch; every other value gets A4, 210 by 297 mm.
QSizeF PaperSize(Paper paper) {
    return paper == Paper::Letter ? QSizeF(612, 792) : QSizeF(595.276, 841.89);
}

QString Text(SheetTextId id, Language language) {
    return FromUtf8(SheetText(id, language));
}

QString Text(SheetTextId id, Language language, std::initializer_list<std::string_view> args) {
    return QString::fromStdString(SheetText(id, language, args));
}

// The layout is made on the first call and then shared by the pages' figures and FigurePngBytes.
const figure::FigureLayout& Layout() {
    static const figure::FigureLayout layout = figure::DesignedFigureLayout();
    return layout;
}

}  // namespace

// contentWidth_ is worked out from pageSize_, so pageSize_ has to stay declared before it in the
// class. The body then fills the wrapped lines and the grid's measures first, because both layout
// methods read them, and places the blocks last.
SheetDocument::SheetDocument(const Sheet& sheet, SheetPart part)
    : sheet_(sheet),
      part_(part),
      pageSize_(PaperSize(sheet.options.paper)),
      margin_(kMargin),
      contentWidth_(pageSize_.width() - 2 * kMargin),
      titleFont_(MakeFont(15, true)),
      labelFont_(MakeFont(10)),
      versionFont_(MakeFont(12, true)),
      noteFont_(MakeFont(10)),
      headingFont_(MakeFont(11, true)),
      textFont_(MakeFont(kStatementPoints)),
      workFont_(MakeFont(9)),
      footerFont_(MakeFont(8)),
      keyHeadingFont_(MakeFont(14, true)),
      gridFont_(MakeFont(9)),
      gridHeadFont_(MakeFont(9, true)),
      keyEntryFont_(MakeFont(10, true)),
      keyFont_(MakeFont(10)),
      // The figure box's font on screen: 8.25 points at 96 dots per inch, 11 pixels; the
      // figure's width makes it 8.4 points, set in 8 on paper.
      figureFont_(MakeFont(8.25)) {
    WordWidths titleWords(titleFont_);
    titleLines_ = Wrap(SheetTitle(sheet_.options), titleWords, contentWidth_);
    // Each note a line of its own, so the sign convention stands apart from g.
    WordWidths noteWords(noteFont_);
    // Wrap breaks at each newline, so joining the notes this way gives one call and still starts
    // every note on a new line.
    std::string notes;
    for (const std::string& note : HeadNotes(sheet_)) {
        notes += note + "\n";
    }
    noteLines_ = Wrap(notes, noteWords, contentWidth_);

    WordWidths statementWords(textFont_);
    WordWidths keyWords(keyFont_);
    const std::array<bool, 5> columns = KeyGridColumns(sheet_);
    // gridColumns_ keeps the indices of the columns in use, not the columns themselves. Flags of
    // true, true, false, true, true give 0, 1, 3, 4, and these indices later pick the head, the
    // unit and the value from arrays of five.
    for (int c = 0; c < 5; ++c) {
        if (columns[static_cast<std::size_t>(c)]) {
            gridColumns_.push_back(c);
        }
    }
    gridWidth_ = kGridNumberWidth + kGridValueWidth * static_cast<double>(gridColumns_.size());
    // n grids need n widths and n - 1 gaps, hence the gap added on both sides of the division. On
    // A4 the content is 510.2 points wide: with one value column a grid is 118 wide and 530.2 /
    // 138 gives 3 side by side; with four it is 298 wide and 530.2 / 318 gives 1. The lower bound
    // of 1 keeps LayOutKey from dividing by zero.
    gridSides_ =
        std::max(1, static_cast<int>((contentWidth_ + kGridGap) / (gridWidth_ + kGridGap)));
    // statementLines_, keyLines_ and gridRows_ each gain one entry per problem in the sheet's
    // order, whichever part is asked for. A block therefore needs to hold only the problem's index
    // to find all three.
    for (const SheetProblem& p : sheet_.problems) {
        std::string statement;
        for (const std::string& line : PrintedStatement(sheet_, p)) {
            statement += line + "\n";
        }
        statementLines_.push_back(Wrap(statement, statementWords, contentWidth_));
        std::string worked;
        for (const std::string& line : WorkedSolution(sheet_, p)) {
            worked += line + "\n";
        }
        // The worked lines are drawn kKeyIndent to the right, so they are wrapped to a width
        // smaller by as much and end at the same right edge.
        keyLines_.push_back(Wrap(worked, keyWords, contentWidth_ - kKeyIndent));
        std::array<QString, 5> row;
        const std::array<std::string, 5> values = KeyGridRow(sheet_, p);
        for (std::size_t c = 0; c < 5; ++c) {
            row[c] = QString::fromStdString(values[c]);
        }
        gridRows_.push_back(row);
    }
    // Both methods append to pages_, so with both parts the problems come first. LayOutKey begins
    // a page of its own, and the key never shares one with a problem.
    if (part_ != SheetPart::KeyOnly) {
        LayOutProblems();
    }
    if (part_ != SheetPart::SheetOnly) {
        LayOutKey();
    }
}

namespace {

constexpr double kLabelGap = 14;  // between one blank line and the next label
constexpr double kNoteLineHeight = 13;
// The line to write the name on: the longest.
constexpr double kNameBlank = 190;

}  // namespace

// The head: the title, as many lines as it needs; the lines to write the name, class and
// date on (the key: the name only) with the version on the right; the notes (the sheet) or
// the key's heading.
double SheetDocument::HeadHeight(bool key) const {
    // These sums mirror the steps of y in PaintHead: the title lines, 4 points, the label line
    // with 8 more, then the heading or the notes. A step changed there but not here would make the
    // blocks below overlap the head or drift from it.
    const double title = Metrics(titleFont_).height() * static_cast<double>(titleLines_.size());
    const double labels = Metrics(labelFont_).height() + 8;
    const double below =
        key ? kKeyHeadingHeight : static_cast<double>(noteLines_.size()) * kNoteLineHeight + 4;
    return title + 4 + labels + below;
}

void SheetDocument::LayOutProblems() {
    const double bottom = pageSize_.height() - kMargin;
    Page page;
    double y = kMargin;
    page.blocks.push_back({Block::Kind::Head, 0, 0, kMargin, y, HeadHeight(false), 0});
    y += HeadHeight(false) + kTitleGap;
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
            // The room left below the last problem is split evenly, at most 260 points each. With
            // two problems and 100 points left, each gets 50: the first keeps its place and grows,
            // the second moves down by 50 and grows by 50, so the page ends at the bottom margin.
            const double extra = std::min((bottom - used) / static_cast<double>(problems.size()),
                                          kMaxWork - kMinWork);
            // Each problem moves down by what the ones above it have gained, so the gaps between
            // the blocks stay as they were.
            double shift = 0;
            for (Block* b : problems) {
                b->y += shift;
                b->workHeight += extra;
                b->height += extra;
                shift += extra;
            }
        }
        // page is moved into pages_ and then replaced by a fresh one, since the loop goes on
        // filling the same variable.
        pages_.push_back(std::move(page));
        page = Page{};
        y = pageTop;
    };
    for (std::size_t i = 0; i < sheet_.problems.size(); ++i) {
        // The same steps as in PaintProblem: a statement of 4 lines takes 15 + 56 + 6 = 77 points
        // above the room to work, which is counted here at its least and widened only when the
        // page is finished.
        const double height = kHeadingHeight +
                              static_cast<double>(statementLines_[i].size()) * kTextLineHeight +
                              kStatementGap + kMinWork;
        // A page is closed only once it holds a problem. Otherwise a problem too tall for the room
        // left under the head would leave the head alone on its page, and one taller than a whole
        // page would add empty pages.
        const bool pageHasProblem =
            std::any_of(page.blocks.begin(), page.blocks.end(),
                        [](const Block& b) { return b.kind == Block::Kind::Problem; });
        if (pageHasProblem && y + height > bottom) {
            finish(kMargin);
        }
        page.blocks.push_back({Block::Kind::Problem, i, 0, kMargin, y, height, kMinWork});
        y += height + kBlockGap;
    }
    // The last page is never closed inside the loop, so it is closed here; a sheet without
    // problems still gets its page with the head.
    finish(kMargin);
}

void SheetDocument::LayOutKey() {
    const double bottom = pageSize_.height() - kMargin;
    Page page;
    double y = kMargin;
    page.blocks.push_back({Block::Kind::KeyHead, 0, 0, kMargin, y, HeadHeight(true), 0});
    y += HeadHeight(true);

    // The grid: rows down the first grid, then the next one beside it, then the next page.
    std::size_t next = 0;
    const std::size_t count = sheet_.problems.size();
    const auto sides = static_cast<std::size_t>(gridSides_);
    while (next < count) {
        const double top = y;
        // One row's height is set aside for the grid's head. A fresh A4 page has 756.85 points
        // between the margins, which gives 62 rows. At least one row is taken whatever the room,
        // so the loop always advances.
        const auto rowsHere = static_cast<std::size_t>(
            std::max(1.0, std::floor((bottom - top - kGridRowHeight) / kGridRowHeight)));
        // One grid while the rows fit down the page; else as many side by side as fit.
        const std::size_t left = count - next;
        // The rows are shared evenly, rounded up. With room for 50 rows and two sides, 61 problems
        // give grids of 31 and 30; 130 problems fill two grids of 50 and leave 30 for the next
        // page.
        const std::size_t perGrid =
            left <= rowsHere ? left : std::min(rowsHere, (left + sides - 1) / sides);
        for (std::size_t side = 0; side < sides && next < count; ++side) {
            const std::size_t rows = std::min(perGrid, count - next);
            const double x = kMargin + static_cast<double>(side) * (gridWidth_ + kGridGap);
            page.blocks.push_back({Block::Kind::GridRows, next, rows, x, top,
                                   kGridRowHeight * static_cast<double>(rows + 1), 0});
            next += rows;
        }
        // No grid in the row is longer than perGrid, so this is clear of all of them. After the
        // last grid the worked solutions carry on from here on the same page.
        y = top + kGridRowHeight * static_cast<double>(perGrid + 1) + kKeyEntryGap * 2;
        if (next < count) {
            pages_.push_back(std::move(page));
            page = Page{};
            y = kMargin;
        }
    }

    // The worked solutions, each whole on one page.
    for (std::size_t i = 0; i < count; ++i) {
        const double height =
            kKeyEntryHeadingHeight + static_cast<double>(keyLines_[i].size()) * kKeyLineHeight;
        // y equals kMargin only on a fresh page, where the entry is placed whatever its height;
        // moving it on again would gain no room and leave an empty page behind.
        if (y > kMargin && y + height > bottom) {
            pages_.push_back(std::move(page));
            page = Page{};
            y = kMargin;
        }
        page.blocks.push_back({Block::Kind::KeyEntry, i, 0, kMargin, y, height, 0});
        y += height + kKeyEntryGap;
    }
    pages_.push_back(std::move(page));
}

void SheetDocument::PaintPage(QPainter& painter, int index) const {
    // An index outside the document paints nothing, not even a footer.
    if (index < 0 || index >= PageCount()) {
        return;
    }
    const Page& page = pages_[static_cast<std::size_t>(index)];
    for (const Block& block : page.blocks) {
        switch (block.kind) {
            case Block::Kind::Head:
            case Block::Kind::KeyHead:
                PaintHead(painter, block);
                break;
            case Block::Kind::Problem:
                PaintProblem(painter, block);
                break;
            case Block::Kind::GridRows:
                PaintGridRows(painter, block);
                break;
            case Block::Kind::KeyEntry:
                PaintKeyEntry(painter, block);
                break;
        }
    }
    PaintFooter(painter, index);
}

void SheetDocument::PaintHead(QPainter& painter, const Block& block) const {
    const Language language = sheet_.options.language;
    const bool key = block.kind == Block::Kind::KeyHead;
    const QFontMetricsF title = Metrics(titleFont_);
    const QFontMetricsF label = Metrics(labelFont_);
    double y = block.y;
    painter.setPen(Qt::black);
    painter.setFont(titleFont_);
    for (const QString& line : titleLines_) {
        painter.drawText(QPointF(margin_, y + title.ascent()), line);
        y += title.height();
    }
    y += 4;

    // The lines to write on, then the version at the right.
    const double baseline = y + label.ascent();
    double x = margin_;
    const QPen blankPen(kLabelColour, 0.6);
    // Draws a label and its line at x and moves x past them, so the order of the calls is the
    // order on the page from left to right.
    const auto blank = [&](SheetTextId id, double width) {
        const QString text = Text(id, language);
        painter.setFont(labelFont_);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x, baseline), text);
        x += label.horizontalAdvance(text) + 4;
        painter.setPen(blankPen);
        painter.drawLine(QPointF(x, baseline + 2), QPointF(x + width, baseline + 2));
        x += width + kLabelGap;
    };
    // The name's line takes what the other lines and the version leave, up to its length.
    const QString version = sheet_.versionCode.empty()
                                ? QString()
                                : Text(SheetTextId::VersionLabel, language, {sheet_.versionCode});
    // The sum of all that the row holds besides the name's line. On A4, with 510 points across,
    // others of 350 leave a line of 160; others of 250 would leave 260, cut to 190; others of 450
    // would leave 60, raised to 80.
    double others = label.horizontalAdvance(Text(SheetTextId::NameLabel, language)) + 4 +
                    kLabelGap + Metrics(versionFont_).horizontalAdvance(version);
    if (!key) {
        for (const SheetTextId id : {SheetTextId::ClassLabel, SheetTextId::DateLabel}) {
            others += label.horizontalAdvance(Text(id, language)) + 4 + kBlankWidth + kLabelGap;
        }
    }
    blank(SheetTextId::NameLabel, std::clamp(contentWidth_ - others, kBlankWidth, kNameBlank));
    if (!key) {
        blank(SheetTextId::ClassLabel, kBlankWidth);
        blank(SheetTextId::DateLabel, kBlankWidth);
    }
    if (!version.isEmpty()) {
        painter.setFont(versionFont_);
        painter.setPen(Qt::black);
        painter.drawText(
            QPointF(margin_ + contentWidth_ - Metrics(versionFont_).horizontalAdvance(version),
                    baseline),
            version);
    }
    y += label.height() + 8;

    if (key) {
        painter.setFont(keyHeadingFont_);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(margin_, y + Metrics(keyHeadingFont_).ascent()),
                         Text(SheetTextId::KeyHeading, language));
        return;
    }
    painter.setFont(noteFont_);
    painter.setPen(Qt::black);
    const double noteAscent = Metrics(noteFont_).ascent();
    for (const QString& line : noteLines_) {
        painter.drawText(QPointF(margin_, y + noteAscent), line);
        y += kNoteLineHeight;
    }
    // y stands below the last note here; 4 points more is the end of the block as HeadHeight
    // counts it, and half of kTitleGap puts the rule midway to the first problem.
    const double rule = y + 4 + kTitleGap / 2;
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

    // workHeight is the room after finish has shared out the page's spare height, so the frame
    // reaches the bottom of the block.
    const QRectF work(block.x, y, contentWidth_, block.workHeight);
    painter.setPen(QPen(kFrameColour, 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(work);
    {
        // The sheet's figure in the print style, with or without the forces as asked.
        figure::FigureInput input = problem.figure;
        // input is a copy, so the style, content and decimal mark chosen for the page leave the
        // problem's own figure as it was.
        input.style = figure::FigureStyle::Print;
        input.content = sheet_.options.sheetFigure == FigureStyle::Forces
                            ? figure::FigureContent::Forces
                            : figure::FigureContent::Bodies;
        input.decimalSeparator = sheet_.options.Decimal() == DecimalMark::Comma ? ',' : '.';
        figure::DeviceCanvas canvas(painter, QRectF(block.x, y, kFigureWidth, kFigureHeight),
                                    figure::PrintFigureStyle(figureFont_));
        figure::RedrawFigure(canvas, Layout(), input);
    }
    painter.setFont(workFont_);
    painter.setPen(kLabelColour);
    painter.drawText(QPointF(block.x + kFigureWidth + 8, y + 4 + Metrics(workFont_).ascent()),
                     Text(SheetTextId::WorkLabel, language));
}

void SheetDocument::PaintGridRows(QPainter& painter, const Block& block) const {
    const Language language = sheet_.options.language;
    const QFontMetricsF metrics = Metrics(gridFont_);
    const double ascent = metrics.ascent();
    const double pad = (kGridRowHeight - metrics.height()) / 2;
    // Values stand right-aligned in their cells, so their places line up.
    const auto cell = [&](double left, double width, double top, const QString& text) {
        // Measured in the painter's current font, so the bold heads and the regular values both
        // end 6 points before the right edge of their cell. The font has to be set before cell is
        // called.
        const double w = Metrics(painter.font()).horizontalAdvance(text);
        painter.drawText(QPointF(left + width - 6 - w, top + pad + ascent), text);
    };
    painter.setPen(Qt::black);
    painter.setFont(gridHeadFont_);
    cell(block.x, kGridNumberWidth, block.y, Text(SheetTextId::KeyGridProblem, language));
    for (std::size_t c = 0; c < gridColumns_.size(); ++c) {
        const auto column = static_cast<std::size_t>(gridColumns_[c]);
        const QString head = FromUtf8(kKeyGridNames[column]) + QStringLiteral(" (") +
                             FromUtf8(kKeyGridUnits[column]) + QLatin1Char(')');
        cell(block.x + kGridNumberWidth + kGridValueWidth * static_cast<double>(c), kGridValueWidth,
             block.y, head);
    }
    painter.setFont(gridFont_);
    for (std::size_t r = 0; r < block.rows; ++r) {
        const std::size_t i = block.problem + r;
        const double top = block.y + kGridRowHeight * static_cast<double>(r + 1);
        // The first row and every second one after it are striped, counted within this block, so
        // each grid starts with a stripe. The stripe is filled before the row's text, which it
        // would otherwise cover.
        if (r % 2 == 0) {
            painter.fillRect(QRectF(block.x, top, gridWidth_, kGridRowHeight), kGridStripe);
        }
        painter.setPen(Qt::black);
        cell(block.x, kGridNumberWidth, top, QString::number(sheet_.problems[i].number));
        for (std::size_t c = 0; c < gridColumns_.size(); ++c) {
            const QString& value = gridRows_[i][static_cast<std::size_t>(gridColumns_[c])];
            // A column is shown when the sheet uses it, though a single problem may have no value
            // for it; the dash marks that cell as empty on purpose.
            cell(block.x + kGridNumberWidth + kGridValueWidth * static_cast<double>(c),
                 kGridValueWidth, top, value.isEmpty() ? QStringLiteral("–") : value);
        }
    }
    painter.setPen(QPen(kFrameColour, 0.8));
    // Drawn after the rows, because the first row's stripe begins at this height and would cover
    // the lower half of the line.
    const double headBottom = block.y + kGridRowHeight;
    painter.drawLine(QPointF(block.x, headBottom), QPointF(block.x + gridWidth_, headBottom));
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
        painter.drawText(QPointF(block.x + kKeyIndent, y + ascent), line);
        y += kKeyLineHeight;
    }
}

// Gives the title whole if it fits in width, else as many whole words as fit together with the
// ellipsis. When not even the first word fits, the ellipsis stands alone. In a shortened title,
// doubled blanks become single ones.
QString SheetDocument::FooterTitle(double width) const {
    const QString title = QString::fromStdString(SheetTitle(sheet_.options));
    const QFontMetricsF metrics = Metrics(footerFont_);
    if (metrics.horizontalAdvance(title) <= width) {
        return title;
    }
    const QString ellipsis = QStringLiteral("…");
    QString shown;
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = shown.isEmpty() ? word : shown + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(longer + ellipsis) > width) {
            break;
        }
        shown = longer;
    }
    return shown + ellipsis;
}

void SheetDocument::PaintFooter(QPainter& painter, int page) const {
    const Language language = sheet_.options.language;
    const QString separator = QStringLiteral("  ·  ");
    QString rest;
    if (!sheet_.versionCode.empty()) {
        rest += separator + Text(SheetTextId::VersionLabel, language, {sheet_.versionCode});
    }
    // All that follows the title is built and measured first and the title gets the width that
    // remains, so a long title is shortened but the version, seed and page number are not.
    rest += separator + Text(SheetTextId::SeedLabel, language) + QLatin1Char(' ') +
            QString::number(sheet_.options.seed) + separator +
            Text(SheetTextId::PageFooter, language,
                 {std::to_string(page + 1), std::to_string(PageCount())});
    const QFontMetricsF metrics = Metrics(footerFont_);
    // The title and the rest are joined before the line is centred. The page index counts from 0
    // and is printed from 1, against the pages of this document alone.
    const QString shown = FooterTitle(contentWidth_ - metrics.horizontalAdvance(rest)) + rest;
    painter.setFont(footerFont_);
    painter.setPen(kLabelColour);
    painter.drawText(QPointF(margin_ + (contentWidth_ - metrics.horizontalAdvance(shown)) / 2,
                             pageSize_.height() - kFooterFromBottom),
                     shown);
}

QImage RenderPage(const SheetDocument& document, int page, double pixelsPerPoint) {
    const QSizeF size = document.PageSize() * pixelsPerPoint;
    // At 2 pixels per point an A4 page is 1190.55 by 1683.78, rounded to 1191 by 1684. The lower
    // bound of 1 avoids an image without pixels at a very small scale.
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())),
                 QImage::Format_RGB32);
    // 72 dots per inch: a point of the layout is a pixel before the scale.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The scale enlarges text, lines and figures together, so PaintPage works in points whatever
    // the resolution.
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    document.PaintPage(painter, page);
    // The painter lets go of the image before it is handed back.
    painter.end();
    return image;
}

std::string FigurePngBytes(const SheetProblem& problem) {
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSizeF(8.25);
    // Uses the figure box's style, not the print style of the pages, and takes problem.figure as
    // it stands, without the sheet's choices that PaintProblem applies.
    figure::QPainterCanvas canvas(figure::FigureBoxStyle(font), 2.0);
    figure::RedrawFigure(canvas, Layout(), problem.figure);
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared before it and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    canvas.Image().save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace kavo::worksheet
