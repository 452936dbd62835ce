// How the main window comes up, follows a new language and ends the program.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <utility>

#include "kavo/languages/Catalogue.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

namespace {

languages::Language StartLanguage(const WindowOptions& options) {
    return options.languageOwner ? options.languageOwner->Language() : options.interfaceLanguage;
}

}  // namespace

FKVO::FKVO(platform::MessageBoxes& boxes, WindowOptions options)
    : boxes_(boxes),
      options_(std::move(options)),
      language_(options_.languageOwner),
      session_(options_.randomSeed, StartLanguage(options_)),
      c_(*this, session_.Language()),
      resultsFile_(options_.resultsFile) {
    if (language_ == nullptr) {
        ownLanguage_ = std::make_unique<shell::InterfaceLanguage>(options_.interfaceLanguage);
        language_ = ownLanguage_.get();
    }
    WireEvents();
    SetUpKeyboard();
    RunStartUp();
}

FKVO::~FKVO() = default;

// The load step: everything the window needs before it is first shown, in this order.
void FKVO::RunStartUp() {
    if (options_.buildToolsMenu) {
        options_.buildToolsMenu(*this);
    }
    CentreWindow(*this);

    resultColour_[1] = kResultColourOn;
    resultColour_[0] = c_.client->palette().color(QPalette::Window);

    // The ground band that only the screen shows, over the figure's layout as designed.
    const figure::PixelRect band = figure::FigureRectToPixels(session_.FigureLayout().groundBand);
    c_.PB->SetOverlay(QRectF(band.left, band.top, band.width, band.height),
                      QColor(figure::kGroundBandColour.r, figure::kGroundBandColour.g,
                             figure::kGroundBandColour.b));
    Show(session_.View());
}

QString FKVO::ProgramDescription() const {
    return QString::fromUtf8(
        languages::Text(languages::TextId::ProgramDescription, InterfaceLanguage()));
}

void FKVO::SetInterfaceLanguage(languages::Language language) {
    c_.OpIdm[static_cast<std::size_t>(language)]->setChecked(true);
    language_->Set(language);
}

// The table's captions come back in the language; the session's texts are written over them.
void FKVO::ApplyLanguage(languages::Language language) {
    c_.OpIdm[static_cast<std::size_t>(language)]->setChecked(true);
    c_.ApplyCaptions(language);
    Show(session_.SetLanguage(language), true);
    ApplyKeyboardTexts();
}

void FKVO::EndProgram() {
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

// Closing the main window takes the program's other windows with it.
void FKVO::closeEvent(QCloseEvent* event) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) {
            window->close();
        }
    }
    event->accept();
}

}  // namespace kavo::shell
