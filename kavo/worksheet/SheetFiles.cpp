#include "kavo/worksheet/SheetFiles.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "kavo/worksheet/KeyCsv.h"
#include "kavo/worksheet/MoodleXml.h"
#include "kavo/worksheet/SheetDocument.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

// Moodle figures drawn in one step.
constexpr std::size_t kFiguresPerStep = 10;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

struct SheetFiles::Output {
    std::string path;
    SheetTextId writtenText;
    QSaveFile file;

    Output(const std::string& p, SheetTextId text) : path(p), writtenText(text), file(FromUtf8(p)) {
        // A save file that is not committed is discarded, also when the program ends.
        file.setDirectWriteFallback(false);
    }
};

struct SheetFiles::Pdf {
    Output output;
    std::unique_ptr<SheetDocument> document;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    int nextPage = 0;

    Pdf(const std::string& path, SheetTextId text) : output(path, text) {}
};

SheetFiles::SheetFiles(const Sheet& sheet) : sheet_(sheet) {}

SheetFiles::~SheetFiles() {
    for (auto& pdf : pdfs_) {
        if (pdf->painter && pdf->painter->isActive()) {
            pdf->painter->end();
        }
        pdf->output.file.cancelWriting();
    }
}

bool SheetFiles::Open(std::string& error) {
    const SheetOptions& o = sheet_.options;
    const bool keyApart = !o.keyPath.empty();
    pdfs_.push_back(std::make_unique<Pdf>(o.sheetPath, SheetTextId::SheetWritten));
    pdfs_.back()->document = std::make_unique<SheetDocument>(
        sheet_, keyApart ? SheetPart::SheetOnly : SheetPart::SheetAndKey);
    if (keyApart) {
        pdfs_.push_back(std::make_unique<Pdf>(o.keyPath, SheetTextId::KeyWritten));
        pdfs_.back()->document = std::make_unique<SheetDocument>(sheet_, SheetPart::KeyOnly);
    }
    if (!o.moodlePath.empty()) {
        moodle_ = std::make_unique<Output>(o.moodlePath, SheetTextId::MoodleWritten);
    }
    if (!o.csvPath.empty()) {
        csv_ = std::make_unique<Output>(o.csvPath, SheetTextId::CsvWritten);
    }

    std::vector<Output*> outputs;
    for (auto& pdf : pdfs_) {
        outputs.push_back(&pdf->output);
        total_ += pdf->document->PageCount();
    }
    if (moodle_) {
        outputs.push_back(moodle_.get());
        const auto count = static_cast<int>(sheet_.problems.size());
        total_ +=
            (count + static_cast<int>(kFiguresPerStep) - 1) / static_cast<int>(kFiguresPerStep) + 1;
    }
    if (csv_) {
        outputs.push_back(csv_.get());
        total_ += 1;
    }
    for (Output* output : outputs) {
        if (!output->file.open(QIODevice::WriteOnly)) {
            error = SheetText(SheetTextId::WriteFailed, o.language,
                              {output->path, output->file.errorString().toStdString()});
            return false;
        }
    }

    const QPageSize paper(o.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    for (auto& pdf : pdfs_) {
        pdf->writer = std::make_unique<QPdfWriter>(&pdf->output.file);
        pdf->writer->setPageLayout(
            QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        // A unit of the painter is a point, as the layout has it.
        pdf->writer->setResolution(72);
        pdf->writer->setTitle(QString::fromStdString(SheetTitle(o)));
        pdf->writer->setCreator(QStringLiteral("Kavo"));
    }
    return true;
}

bool SheetFiles::StepPdf(Pdf& pdf) {
    if (!pdf.painter) {
        pdf.painter = std::make_unique<QPainter>();
        if (!pdf.painter->begin(pdf.writer.get())) {
            failed_ = &pdf.output;
            return false;
        }
    } else if (!pdf.writer->newPage()) {
        failed_ = &pdf.output;
        return false;
    }
    pdf.document->PaintPage(*pdf.painter, pdf.nextPage);
    ++pdf.nextPage;
    if (pdf.nextPage == pdf.document->PageCount()) {
        pdf.painter->end();
    }
    return true;
}

bool SheetFiles::Step() {
    if (failed_ || done_ >= total_) {
        return false;
    }
    bool ok = true;
    bool stepped = false;
    for (auto& pdf : pdfs_) {
        if (pdf->nextPage < pdf->document->PageCount()) {
            ok = StepPdf(*pdf);
            stepped = true;
            break;
        }
    }
    if (!stepped && moodle_) {
        if (figures_.size() < sheet_.problems.size()) {
            const std::size_t end =
                std::min(figures_.size() + kFiguresPerStep, sheet_.problems.size());
            for (std::size_t i = figures_.size(); i < end; ++i) {
                figures_.push_back(FigurePngBytes(sheet_.problems[i]));
            }
            stepped = true;
        } else if (!moodleWritten_) {
            const std::string xml = MoodleXml(sheet_, [this](const SheetProblem& p) {
                return figures_[static_cast<std::size_t>(p.number - 1)];
            });
            ok = moodle_->file.write(xml.data(), static_cast<qint64>(xml.size())) ==
                 static_cast<qint64>(xml.size());
            if (!ok) {
                failed_ = moodle_.get();
            }
            moodleWritten_ = true;
            stepped = true;
        }
    }
    if (!stepped && csv_) {
        const std::string csv = KeyCsv(sheet_);
        ok = csv_->file.write(csv.data(), static_cast<qint64>(csv.size())) ==
             static_cast<qint64>(csv.size());
        if (!ok) {
            failed_ = csv_.get();
        }
    }
    ++done_;
    return ok && done_ < total_;
}

std::string SheetFiles::Progress() const {
    const Language language = sheet_.options.language;
    for (const auto& pdf : pdfs_) {
        if (pdf->nextPage < pdf->document->PageCount()) {
            return SheetText(
                SheetTextId::ProgressPage, language,
                {std::to_string(pdf->nextPage + 1), std::to_string(pdf->document->PageCount()),
                 QFileInfo(FromUtf8(pdf->output.path)).fileName().toStdString()});
        }
    }
    return std::string(SheetText(SheetTextId::ProgressSolving, language));
}

bool SheetFiles::Commit(std::string& error) {
    const Language language = sheet_.options.language;
    std::vector<Output*> outputs;
    for (auto& pdf : pdfs_) {
        outputs.push_back(&pdf->output);
    }
    if (moodle_) {
        outputs.push_back(moodle_.get());
    }
    if (csv_) {
        outputs.push_back(csv_.get());
    }
    for (Output* output : outputs) {
        if (output == failed_ || output->file.error() != QFileDevice::NoError) {
            error = SheetText(SheetTextId::WriteFailed, language,
                              {output->path, output->file.errorString().toStdString()});
            return false;
        }
    }
    if (done_ < total_) {
        return false;
    }
    for (Output* output : outputs) {
        if (!output->file.commit()) {
            error = SheetText(SheetTextId::WriteFailed, language,
                              {output->path, output->file.errorString().toStdString()});
            return false;
        }
        written_.push_back(SheetText(output->writtenText, language, {output->path}));
    }
    return true;
}

std::vector<std::string> SheetFiles::WrittenLines() const {
    return written_;
}

}  // namespace kavo::worksheet
