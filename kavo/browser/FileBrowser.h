// The way into the file browser for the rest of the program: it owns the two results that
// outlive each showing of "Dirs & Files".
#pragma once

#include <QString>

#include "kavo/browser/FCerc.h"

class QWidget;

namespace kavo::browser {

class FileBrowser {
  public:
    FileBrowser(platform::Desktop& desktop, platform::MessageBoxes& boxes);

    // Shows "Dirs & Files" modally, starting at the program's current directory. When it
    // closes, folder and file receive the chosen folder (ending with the separator, empty
    // unless OK was pressed) and the chosen file name. True when folder is not empty.
    bool ChooseFile(QString& folder, QString& file, QWidget* parent = nullptr);

    const BrowserResults& Results() const { return results_; }

    // The interface language of the next showings (Spanish until told otherwise).
    void SetLanguage(languages::Language language) { language_ = language; }

  private:
    platform::Desktop& desktop_;
    platform::MessageBoxes& boxes_;
    BrowserResults results_;
    languages::Language language_ = languages::Language::Spanish;
};

}  // namespace kavo::browser
