#include "kavo/imageexport/ImageExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "kavo/figure/QPainterCanvas.h"
#include "kavo/imageexport/ExportMessages.h"
#include "kavo/languages/Catalogue.h"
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

// Looks for path every pollInterval until it exists or the time limit has passed.
bool WaitForFile(const QString& path, const ExportSettings& settings) {
    if (QFileInfo::exists(path)) {
        return true;
    }
    InputBlocker blocker;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(std::max(settings.pollInterval, std::chrono::milliseconds{1}));
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (QFileInfo::exists(path) || clock.elapsed() >= settings.timeLimit.count()) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return QFileInfo::exists(path);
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

    const figure::BmpResult written =
        figure::SaveImageAsBmp(figureImage_(), QFile::encodeName(bitmap).toStdString());
    if (!written.ok) {
        boxes_.inform(window_, bitmap + QLatin1Char('\n') + QString::fromLocal8Bit(written.error),
                      Caption(TextId::ImageCannotWriteTitle, language_));
        return;
    }

    // An older JPEG of this name would end the wait at once, before picvert has read the BMP.
    if (QFileInfo jpegInfo(jpeg); jpegInfo.exists() || jpegInfo.isSymLink()) {
        QFile old(jpeg);
        if (!old.remove()) {
            boxes_.inform(window_,
                          jpeg + QLatin1Char('\n') + old.errorString() + QLatin1Char('\n') +
                              Caption(TextId::ImageKeptAs, language_) + bitmap,
                          Caption(TextId::ImageCannotReplaceTitle, language_));
            return;
        }
    }

    const QString converter = settings_.converter.isEmpty()
                                  ? platform::FindCompanion(Text(kConverter))
                                  : settings_.converter;
    QString kept = bitmap;
    if (const std::unique_ptr<platform::StartedProgram> started =
            desktop_.startStoppableProgram(converter, {base})) {
        // A converter that is still at work when the time is up is stopped, so it cannot
        // write the JPEG after the message has said that the BMP was kept.
        if (!WaitForFile(jpeg, settings_)) {
            started->stop();
        }
        if (QFileInfo::exists(jpeg)) {
            QFile::remove(bitmap);
            kept = jpeg;
        }
    }
    boxes_.inform(window_, kept, Caption(TextId::ImageSavedTitle, language_));
}

}  // namespace kavo::imageexport
