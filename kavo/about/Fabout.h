// The About window: the program's title, description, version and year, with an optional
// picture. Modeless; it deletes itself when it closes, and an open one is reused.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "kavo/languages/Language.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kavo::about {

// What the main window's "Sobre..." entry passes.
inline constexpr char kAboutVersion[] = "1.0";
inline constexpr char kAboutYear[] = "2017";
// "Ims" + the native separator + "SKVO.ICO", relative to the current directory.
QString AboutPicturePath();

class Fabout final : public QWidget {
    Q_OBJECT

  public:
    // Builds the window with its layout as created and centres it on the screen.
    explicit Fabout(QWidget* parent = nullptr);

    // Fills the texts, loads the picture (any picture Qt can read, whatever its name says),
    // centres the year panel when there is none, and shows the window in front. The title's
    // prefix follows `language` while the interface language `shown` is Spanish.
    void ShowAbout(languages::Language language, const QString& description,
                   const QString& picturePath, const QString& version, const QString& year,
                   languages::Language shown = languages::Language::Spanish);

    QString PicturePath() const { return picturePath_; }

    // Shows the window in the interface language at once, with the program's description in
    // it: every text, and the title's prefix too unless the interface is Spanish, which
    // leaves that to the language of the last ShowAbout.
    void SetInterfaceLanguage(languages::Language shown, const QString& description);

  signals:
    // The window is closing (OK or the close box); it is deleted right after.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ApplyTexts();

    languages::Language language_ = languages::kStartLanguage;
    languages::Language interface_ = languages::Language::Spanish;
    QString description_;
    QString version_;
    QString year_;
    QString picturePath_;
    QLabel* Titol = nullptr;
    QLabel* EtVers = nullptr;
    QLabel* Descr = nullptr;
    QLabel* Im = nullptr;
    QFrame* PNom = nullptr;
    QLabel* EtAny = nullptr;
    QPushButton* BtOk = nullptr;
};

// The "Sobre..." operation: reuses the window held in `window` while it is open (not placed
// again), else builds a new centred one with `parent` and keeps it there.
Fabout* ShowAbout(QPointer<Fabout>& window, QWidget* parent, languages::Language language,
                  const QString& description, const QString& picturePath, const QString& version,
                  const QString& year, languages::Language shown = languages::Language::Spanish);

}  // namespace kavo::about
