#include "kavo/imageexport/ImageExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "kavo/figure/QPainterCanvas.h"
#include "kavo/files/FileErrors.h"
#include "kavo/files/SafeFile.h"
#include "kavo/imageexport/ExportMessages.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/platform/Companions.h"

namespace kavo::imageexport {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Caption(languages::TextId id, languages::Language language) {
    return QString::fromUtf8(languages::Text(id, language));
}

using languages::TextId;

// Why the BMP could not be written, in the interface language.
QString Reason(const figure::BmpResult& written, languages::Language language) {
    if (written.fileError == 0) {
        return QString::fromStdString(written.error);  // the image, not the file
    }
    return QString::fromStdString(languages::FailureReason(written.fileError, language));
}

// While the converter works the windows keep painting, but clicks, keys and close requests
// are dropped rather than queued, so nothing (a second export, "Salir") runs once the wait ends.
class InputBlocker final : public QObject {
  public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            case QEvent::Close:
                if (event->spontaneous()) {
                    event->ignore();
                    return true;
                }
                return false;
            default:
                return false;
        }
    }
};

// Looks every pollInterval whether the converter has ended, until the time limit has passed.
// The windows keep painting meanwhile. False when it was still running at the limit.
bool WaitForEnd(const platform::StartedProgram& converter, const ExportSettings& settings) {
    const auto ended = [&] { return converter.State() != platform::ProgramState::Running; };
    if (ended()) {
        return true;
    }
    InputBlocker blocker;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(std::max(settings.pollInterval, std::chrono::milliseconds{1}));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ended() || clock.elapsed() >= settings.timeLimit.count()) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return ended();
}

std::filesystem::path FileSystemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// What stands at the JPEG's name, looked at without opening it (a FIFO would block the
// open). refusal is the reason the converter may not write there, 0 when it may.
struct JpegLook {
    int refusal = 0;
    bool exists = false;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;

    // True when now shows a JPEG file that this look did not: new, or written since.
    bool ChangedInto(const JpegLook& now) const {
        return now.refusal == 0 && now.exists &&
               (!exists || now.written != written || now.size != size);
    }
};

JpegLook LookAt(const QString& jpeg) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = FileSystemPath(jpeg);
    const fs::file_status status = fs::status(path, error);  // follows symbolic links
    JpegLook look;
    if (status.type() == fs::file_type::not_found) {
        return look;
    }
    if (error) {
        look.refusal = error.value();
    } else if (status.type() == fs::file_type::directory) {
        look.refusal = EISDIR;
    } else if (status.type() != fs::file_type::regular) {
        look.refusal = files::kErrorNotRegularFile;
    } else {
        look.exists = true;
        look.written = fs::last_write_time(path, error);
        look.size = fs::file_size(path, error);
    }
    return look;
}

}  // namespace

QString BaseName(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.indexOf(QLatin1Char('.'), slash + 1);
    return dot < 0 ? path : path.left(dot);
}

QString AskSavePath(browser::FileBrowser& browser, QWidget* parent) {
    QString folder;
    QString file;
    if (!browser.ChooseFile(folder, file, parent)) {
        return {};
    }
    return folder + file;
}

ImageExport::ImageExport(QWidget* window, std::function<QImage()> figureImage,
                         SavePathAsker askSavePath, platform::Desktop& desktop,
                         platform::MessageBoxes& boxes, ExportSettings settings)
    : window_(window),
      figureImage_(std::move(figureImage)),
      askSavePath_(std::move(askSavePath)),
      desktop_(desktop),
      boxes_(boxes),
      settings_(std::move(settings)) {}

void ImageExport::SaveFigureImage() {
    const QString path = askSavePath_(window_);
    if (path.isEmpty()) {
        return;
    }
    // An empty typed name gives "<folder>/", and so "<folder>/.bmp" and "<folder>/.jpg":
    // picvert's one-argument rule reads the same two names from that base.
    const QString base = BaseName(path);
    const QString bitmap = base + Text(kBitmapExtension);
    const QString jpeg = base + Text(kJpegExtension);

    // A device, FIFO or socket at the BMP's name is refused at once: a FIFO would hold the
    // window until a reader came, and picvert could not read a picture back from any of them.
    const figure::BmpResult written = figure::SaveImageAsBmp(
        figureImage_(), QFile::encodeName(bitmap).toStdString(), {files::OtherFileKinds::Refuse});
    if (!written.ok) {
        boxes_.Inform(window_, bitmap + QLatin1Char('\n') + Reason(written, language_),
                      Caption(TextId::ImageCannotWriteTitle, language_));
        return;
    }

    // The JPEG's name is never removed: picvert writes it by the safe writer's rules (a link
    // followed, a hard link or another owner's file kept). Only what it may not write is
    // refused here, before it starts.
    const JpegLook before = LookAt(jpeg);
    if (before.refusal != 0) {
        boxes_.Inform(
            window_,
            jpeg + QLatin1Char('\n') +
                QString::fromStdString(languages::FailureReason(before.refusal, language_)) +
                QLatin1Char('\n') + Caption(TextId::ImageKeptAs, language_) + bitmap,
            Caption(TextId::ImageCannotReplaceTitle, language_));
        return;
    }

    const QString converter = settings_.converter.isEmpty()
                                  ? platform::FindCompanion(Text(kConverter))
                                  : settings_.converter;
    QString kept = bitmap;
    if (const std::unique_ptr<platform::StartedProgram> started =
            desktop_.StartStoppableProgram(converter, {base})) {
        // The BMP goes only once the converter has ended well and the JPEG is its work. One
        // still at work when the time is up is stopped, so it cannot write the JPEG after the
        // message has said that the BMP was kept.
        if (!WaitForEnd(*started, settings_)) {
            started->Stop();
        } else if (started->State() == platform::ProgramState::Succeeded &&
                   before.ChangedInto(LookAt(jpeg))) {
            QFile::remove(bitmap);
            kept = jpeg;
        }
    }
    boxes_.Inform(window_, kept, Caption(TextId::ImageSavedTitle, language_));
}

}  // namespace kavo::imageexport
