// Saving the figure as a picture: the user names the file in "Dirs & Files", the figure is
// written as a BMP, picvert turns it into a JPEG, and the kept file is named in a message.
#pragma once

#include <QImage>
#include <QString>
#include <chrono>
#include <functional>

#include "kavo/browser/FileBrowser.h"
#include "kavo/languages/Language.h"
#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"

class QWidget;

namespace kavo::imageexport {

// The path without its extension: the text before the first "." of the file-name part
// (folders keep their dots). Both "/" and "\" end a folder.
QString BaseName(const QString& path);

struct ExportSettings {
    std::chrono::milliseconds timeLimit{15000};  // how long to wait for the converter to end
    std::chrono::milliseconds pollInterval{50};
    QString converter;  // empty: FindCompanion("picvert")
};

// Asks where the image goes; the empty text when the user cancelled.
using SavePathAsker = std::function<QString(QWidget* parent)>;

// The chosen folder followed by the chosen file name, or the empty text on cancel.
QString AskSavePath(browser::FileBrowser& browser, QWidget* parent);

class ImageExport {
  public:
    ImageExport(QWidget* window, std::function<QImage()> figureImage, SavePathAsker askSavePath,
                platform::Desktop& desktop, platform::MessageBoxes& boxes,
                ExportSettings settings = {});

    // Bound to a click on ImFoto.
    void SaveFigureImage();

    // The interface language of the message boxes (Spanish until told otherwise).
    void SetLanguage(languages::Language language) { language_ = language; }

  private:
    QWidget* window_;
    std::function<QImage()> figureImage_;
    SavePathAsker askSavePath_;
    platform::Desktop& desktop_;
    platform::MessageBoxes& boxes_;
    ExportSettings settings_;
    languages::Language language_ = languages::Language::Spanish;
};

}  // namespace kavo::imageexport
