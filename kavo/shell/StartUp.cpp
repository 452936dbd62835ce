// How the main window comes up and how the program ends.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <utility>

#include "kavo/engine/Inputs.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

FKVO::FKVO(platform::MessageBoxes& boxes, WindowOptions options)
    : boxes_(boxes), options_(std::move(options)), language_(options_.languageOwner) {
    if (language_ == nullptr) {
        ownLanguage_ = std::make_unique<InterfaceLanguage>(options_.interfaceLanguage);
        language_ = ownLanguage_.get();
    }
    BuildLayout();
    WireEvents();
    SetUpKeyboard();
    RunStartUp();
}

FKVO::~FKVO() = default;

// The load step: everything the window needs before it is first shown, in this order.
void FKVO::RunStartUp() {
    random_.Seed(options_.randomSeed);

    if (options_.buildToolsMenu) {
        options_.buildToolsMenu(*this);
    }

    programDescription_ = Caption(languages::TextId::ProgramDescription);

    CentreWindow(*this);

    resultColour_[1] = kResultColourOn;
    resultColour_[0] = client->palette().color(QPalette::Window);

    // The figure's layout values as designed, with the floor band 20.377 units high.
    figureLayout_ = figure::DesignedFigureLayout();
    const figure::PixelRect band = figure::FigureRectToPixels(figureLayout_.groundBand);
    PB->setOverlay(QRectF(band.left, band.top, band.width, band.height),
                   QColor(figure::kGroundBandColour.r, figure::kGroundBandColour.g,
                          figure::kGroundBandColour.b));

    SetColour(PPlans, QPalette::Window, FonsDades->fill(), true);
    for (const int i : {engine::kLeftPlane, engine::kRightPlane}) {
        QComboBox* box = LstA[static_cast<std::size_t>(i)];
        for (int angle = 10; angle <= 90; angle += 10) {
            box->addItem(QString::fromStdString(engine::AngleItemText(angle)));
        }
        // Adding the first item made it the current text: show " 45" instead.
        box->setCurrentIndex(-1);
        box->setEditText(QString::fromStdString(
            engine::AngleItemText(static_cast<int>(problem_.Angle[static_cast<std::size_t>(i)]))));
    }
    RedrawFigure();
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
