#include "kavo/worksheet/SheetFiles.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "kavo/languages/FailureReason.h"
#include "kavo/worksheet/KeyCsv.h"
#include "kavo/worksheet/MoodleXml.h"
#include "kavo/worksheet/PrintedName.h"
#include "kavo/worksheet/SheetDocument.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace fs = std::filesystem;

namespace {

// Moodle figures drawn in one step.
constexpr std::size_t kFiguresPerStep = 10;
// As many links in a row as the system follows.
constexpr int kMaxLinks = 40;

// The name as the bytes given: on Windows the options' UTF-8, elsewhere the bytes themselves.
fs::path PathOf(const std::string& name) {
#ifdef _WIN32
    try {
        return fs::path(std::u8string(name.begin(), name.end()));
    } catch (const std::exception&) {
        return fs::path(name);
    }
#else
    return fs::path(name);
#endif
}

// The name a file would be written under once every link is followed: links at the end as
// the writer follows them, links in the folders through the folder's real path.
fs::path Target(const fs::path& name) {
    std::error_code error;
    fs::path path = fs::absolute(name, error);
    if (error) {
        path = name;
    }
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            break;
        }
        const fs::path to = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return (error ? path.parent_path().lexically_normal() : folder) / path.filename();
}

// Whether two names are one file: the same file now, or the same name it would be made under.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error)) {
        return true;
    }
    return Target(a) == Target(b);
}

}  // namespace

// What the PDF writer writes goes straight to the safe writer. A PDF is written front to
// back; a move elsewhere is refused rather than let bytes land out of place.
class SheetFiles::Device final : public QIODevice {
  public:
    explicit Device(files::SafeFileWriter& writer) : writer_(writer) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    // From now on the bytes are dropped: the file is thrown away.
    void Discard() { discarding_ = true; }
    // The writer asked to move back: what follows would be out of place.
    bool Moved() const { return moved_; }
    bool seek(qint64 position) override {
        if (position != pos()) {
            moved_ = true;
            return false;
        }
        return QIODevice::seek(position);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (discarding_) {
            return size;
        }
        return writer_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

  private:
    files::SafeFileWriter& writer_;
    bool discarding_ = false;
    bool moved_ = false;
};

struct SheetFiles::Output {
    std::string path;  // as given, bytes and all
    SheetTextId writtenText;
    std::optional<files::SafeFileWriter> writer;

    Output(const std::string& p, SheetTextId text) : path(p), writtenText(text) {}
    // The writer's failure, or an error of its own for a step that failed without one.
    int Error() const { return writer && !writer->Ok() ? writer->Status().error : EIO; }
};

struct SheetFiles::Pdf {
    Output output;
    std::unique_ptr<SheetDocument> document;
    std::unique_ptr<Device> device;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    int nextPage = 0;

    Pdf(const std::string& path, SheetTextId text) : output(path, text) {}
};

SheetFiles::SheetFiles(const Sheet& sheet, files::SafeFileOptions options,
                       std::optional<Language> messages)
    : sheets_{&sheet}, options_(options), language_(messages.value_or(sheet.options.language)) {}

SheetFiles::SheetFiles(const std::vector<Sheet>& versions, files::SafeFileOptions options,
                       std::optional<Language> messages)
    : options_(options),
      language_(messages.value_or(versions.empty() ? Language::Spanish
                                                   : versions.front().options.language)) {
    for (const Sheet& sheet : versions) {
        sheets_.push_back(&sheet);
    }
}

SheetFiles::~SheetFiles() {
    for (auto& pdf : pdfs_) {
        if (pdf->device) {
            pdf->device->Discard();
        }
        if (pdf->painter && pdf->painter->isActive()) {
            pdf->painter->end();
        }
    }
}

std::vector<SheetFiles::Output*> SheetFiles::Outputs() {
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
    return outputs;
}

std::string SheetFiles::FailureLine(const Output& output, int error) const {
    return SheetText(SheetTextId::WriteFailed, language_,
                     {PrintedName(output.path), languages::FailureReason(error, language_)});
}

bool SheetFiles::Open(std::string& error) {
    const SheetOptions& o = sheets_.front()->options;
    const bool keyApart = !o.keyPath.empty();
    // Version by version: its sheet and its key; then one Moodle file with every version.
    for (const Sheet* sheet : sheets_) {
        const int version = sheet->versionIndex;
        pdfs_.push_back(
            std::make_unique<Pdf>(VersionPath(o.sheetPath, o, version), SheetTextId::SheetWritten));
        pdfs_.back()->document = std::make_unique<SheetDocument>(
            *sheet, keyApart || !o.keyInSheet ? SheetPart::SheetOnly : SheetPart::SheetAndKey);
        if (keyApart) {
            pdfs_.push_back(
                std::make_unique<Pdf>(VersionPath(o.keyPath, o, version), SheetTextId::KeyWritten));
            pdfs_.back()->document = std::make_unique<SheetDocument>(*sheet, SheetPart::KeyOnly);
        }
    }
    if (!o.moodlePath.empty()) {
        moodle_ = std::make_unique<Output>(o.moodlePath, SheetTextId::MoodleWritten);
        for (const Sheet* sheet : sheets_) {
            for (const SheetProblem& problem : sheet->problems) {
                figureIndex_.emplace(&problem, moodleProblems_.size());
                moodleProblems_.push_back(&problem);
            }
        }
    }
    if (!o.csvPath.empty()) {
        csv_ = std::make_unique<Output>(o.csvPath, SheetTextId::CsvWritten);
    }

    for (auto& pdf : pdfs_) {
        total_ += pdf->document->PageCount();
    }
    if (moodle_) {
        const auto count = static_cast<int>(moodleProblems_.size());
        total_ +=
            (count + static_cast<int>(kFiguresPerStep) - 1) / static_cast<int>(kFiguresPerStep) + 1;
    }
    if (csv_) {
        total_ += 1;
    }

    // Two names for one file would leave only the output written last: refused before any
    // file is opened.
    const std::vector<Output*> outputs = Outputs();
    for (std::size_t i = 1; i < outputs.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (SameFile(PathOf(outputs[j]->path), PathOf(outputs[i]->path))) {
                error = FailureLine(*outputs[i], files::kErrorSameFile);
                return false;
            }
        }
    }
    for (Output* output : outputs) {
        output->writer.emplace(files::SafeFileWriter::Open(PathOf(output->path), options_));
        if (!output->writer->Ok()) {
            error = FailureLine(*output, output->Error());
            return false;
        }
    }

    const QPageSize paper(o.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    for (auto& pdf : pdfs_) {
        pdf->device = std::make_unique<Device>(*pdf->output.writer);
        pdf->writer = std::make_unique<QPdfWriter>(pdf->device.get());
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
    if (!pdf.output.writer->Ok() || pdf.device->Moved()) {
        failed_ = &pdf.output;
        return false;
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
        if (figures_.size() < moodleProblems_.size()) {
            const std::size_t end =
                std::min(figures_.size() + kFiguresPerStep, moodleProblems_.size());
            for (std::size_t i = figures_.size(); i < end; ++i) {
                const SheetProblem& problem = *moodleProblems_[i];
                figures_.push_back(sheets_.front()->options.moodleFigure == MoodleFigure::Png
                                       ? FigurePngBytes(problem)
                                       : FigureSvg(problem));
            }
            stepped = true;
        } else if (!moodleWritten_) {
            const std::string xml = MoodleXml(
                sheets_, [this](const SheetProblem& p) { return figures_[figureIndex_.at(&p)]; });
            ok = moodle_->writer->Write(xml);
            if (!ok) {
                failed_ = moodle_.get();
            }
            moodleWritten_ = true;
            stepped = true;
        }
    }
    if (!stepped && csv_) {
        ok = csv_->writer->Write(KeyCsv(sheets_));
        if (!ok) {
            failed_ = csv_.get();
        }
    }
    ++done_;
    return ok && done_ < total_;
}

std::string SheetFiles::Progress() const {
    const Language language = language_;
    for (const auto& pdf : pdfs_) {
        if (pdf->nextPage < pdf->document->PageCount()) {
            return SheetText(
                SheetTextId::ProgressPage, language,
                {std::to_string(pdf->nextPage + 1), std::to_string(pdf->document->PageCount()),
                 PrintedName(PathOf(pdf->output.path).filename().string())});
        }
    }
    return std::string(SheetText(SheetTextId::ProgressSolving, language));
}

bool SheetFiles::Commit(std::string& error) {
    const std::vector<Output*> outputs = Outputs();
    for (Output* output : outputs) {
        if (output == failed_ || !output->writer || !output->writer->Ok()) {
            error = FailureLine(*output, output->Error());
            return false;
        }
    }
    if (done_ < total_) {
        return false;
    }
    // Every file is complete. All are flushed to the disk before the first is renamed into
    // place, so a full disk or a failed write leaves every old file as it was.
    for (Output* output : outputs) {
        const files::SafeFileStatus status = output->writer->Flush();
        if (!status.Ok()) {
            error = FailureLine(*output, status.error);
            return false;
        }
    }
    for (Output* output : outputs) {
        const files::SafeFileStatus status = output->writer->Commit();
        if (!status.Ok()) {
            error = FailureLine(*output, status.error);
            return false;
        }
        written_.push_back(SheetText(output->writtenText, language_, {PrintedName(output->path)}));
    }
    return true;
}

std::vector<std::string> SheetFiles::WrittenLines() const {
    return written_;
}

}  // namespace kavo::worksheet
