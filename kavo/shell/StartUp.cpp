// How the main window comes up and how the program ends.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <chrono>

#include "kavo/engine/Inputs.h"
#include "kavo/shell/Controls.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/shell/MenuLanguage.h"

namespace kavo::shell {

FKVO::FKVO(platform::MessageBoxes& boxes, platform::Desktop& desktop, StartUpHooks hooks)
    : boxes_(boxes), desktop_(desktop) {
    BuildLayout();
    WireEvents();
    RunStartUp(hooks);
}

FKVO::~FKVO() = default;

// The load step: everything the window needs before it is first shown, in this order.
void FKVO::RunStartUp(const StartUpHooks& hooks) {
    // Random masses differ from run to run.
    random_.Seed(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                   std::chrono::system_clock::now().time_since_epoch().count()));

    language_ = languages::kStartLanguage;
    ApplyMenuLanguage(*this, language_);

    if (hooks.buildToolsMenu) {
        hooks.buildToolsMenu(*this);
    }

    programDescription_ = QString::fromUtf8(kProgramDescription);

    CentreWindow(*this);

    resultColour_[1] = kResultColourOn;
    resultColour_[0] = client->palette().color(QPalette::Window);

    // The figure's layout values as designed, with the floor band 20.377 units high.
    figureLayout_ = figure::DesignedFigureLayout();
    const figure::PixelRect band = figure::FigureRectToPixels(figureLayout_.groundBand);
    PB->setOverlay(QRectF(band.left, band.top, band.width, band.height),
                   QColor(figure::kGroundBandColour.r, figure::kGroundBandColour.g,
                          figure::kGroundBandColour.b));

    problem_.CaseCode = "11";
    SetColour(PPlans, QPalette::Window, FonsDades->fill(), true);
    problem_.Angle = {45, 0, 45};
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
    problem_.ForceText = {"", "T1", "T2", ""};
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
