// "Calc" and the motion panel: velocity and displacement after a time, the time bar and the
// two graphs.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <filesystem>
#include <string>

#include "kavo/engine/Calculation.h"
#include "kavo/engine/Motion.h"
#include "kavo/engine/MotionPanel.h"
#include "kavo/files/SafeFile.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/shell/FKVO.h"
#include "kavo/shell/MainWindowLook.h"
#include "kavo/ui/Controls.h"

namespace kavo::shell {

void FKVO::Calculate() {
    const engine::Calculation calc =
        engine::Calculate(problem_, PlaneInputs(), interfaceLanguage());
    for (int i = 0; i < 3; ++i) {
        if (const auto& display = calc.planes[static_cast<std::size_t>(i)]) {
            ShowPlaneDisplay(i, *display);
        }
    }
    for (const engine::Message& message : calc.messages) {
        ShowMessage(message);
    }
    if (calc.ok) {
        SetResultsText(QString::fromStdString(calc.resultsText));
        RedrawFigure();
        ShowMotionPanel(true);
        OpGrd->setEnabled(true);
        BtGrd->show();
        BtGrd->raise();
    }
    WriteResultsHook();
}

void FKVO::WriteResultsHook() {
    if (options_.resultsFile.isEmpty()) {
        return;
    }
    // A device or FIFO in its place could hold up the window: refused at once. A script that
    // reads the file meets the old results or the new ones, never half of them.
    const files::SafeFileStatus written = files::WriteWholeFile(
        std::filesystem::path(QFile::encodeName(options_.resultsFile).toStdString()),
        calculatedResults_.toUtf8().toStdString(),
        files::SafeFileOptions{files::OtherFileKinds::Refuse});
    if (written.ok() || resultsFailureSaid_) {
        return;
    }
    resultsFailureSaid_ = true;
    const languages::Language language = interfaceLanguage();
    const std::string message = languages::Fill(
        languages::Text(languages::TextId::ResultsFileNotWritten, language),
        {options_.resultsFile.toStdString(), languages::FailureReason(written.error, language)});
    boxes_.inform(this, QString::fromStdString(message), Caption(languages::TextId::ProgramName));
}

void FKVO::ShowMotionPanel(bool on) {
    EndAnimation();
    const QColor colour = resultColour(on);
    SetColour(PMov, QPalette::Window, colour, true);
    FMov->setFill(colour);
    SetColour(OpAdd, QPalette::Window, colour, true);
    PMov->setEnabled(on);
    UpdateFigureDescription();
    for (QWidget* caption : {static_cast<QWidget*>(EtV0), static_cast<QWidget*>(EtT),
                             static_cast<QWidget*>(EtV), static_cast<QWidget*>(EtDX)}) {
        caption->setEnabled(on);
    }
    for (QWidget* part :
         std::initializer_list<QWidget*>{IdV0, IdT, IdV, IdDX, EtA, BarrT, Grf[0], Grf[1], EtGr[0],
                                         EtGr[1], EtGr[2], EtGr[3]}) {
        part->setVisible(on);
    }
    ShowAnimationControls(on);
    if (on) {
        EtA->setText(QString::fromStdString(engine::AccelCaption(problem_.Accel)));
        FitLabelWidth(EtA, EtA->property("designWidth").toInt());
        for (int graph = 0; graph < 2; ++graph) {
            graphScale_[static_cast<std::size_t>(graph)].width = 100;
            DrawGraphGrid(graph);
        }
        return;
    }
    IdV0->setText(QStringLiteral("0"));
    IdT->setText(QString());
    IdV->setText(QString());
    IdDX->setText(QString());
    BarrT->setValue(0);  // a move runs the bar's reaction
}

void FKVO::DrawGraphGrid(int graph) {
    const auto u = static_cast<std::size_t>(graph == 0 ? 0 : 1);
    figure::DrawGraphGrid(Grf[u]->canvas(), graphScale_[u]);
    Grf[u]->update();
    UpdateGraphDescription(graph, false);
}

void FKVO::ClearMotionResults() {
    EndAnimation();
    IdV->setText(QString());
    IdDX->setText(QString());
    for (ui::PictureBox* graph : Grf) {
        graph->canvas().Clear();
        graph->update();
    }
    UpdateGraphDescription(0, false);
    UpdateGraphDescription(1, false);
}

void FKVO::TimeBarMoved(int position) {
    if (!animation_.moving) {
        PauseAnimation();  // the user takes the time over
    }
    IdT->setText(QString::fromStdString(engine::TimeTextForBar(position)));
    UpdateMotion();
}

void FKVO::UpdateMotion() {
    const engine::MotionReadout readout =
        engine::ReadMotion(IdV0->text().toStdString(), IdT->text().toStdString(), problem_.Accel);
    if (!readout.accepted) {
        if (readout.clearResults) {
            ClearMotionResults();
        }
        return;
    }
    OpAdd->setVisible(readout.addMotionVisible);
    IdV->setText(QString::fromStdString(readout.velocityText));
    IdDX->setText(QString::fromStdString(readout.displacementText));
    // Moving the bar rewrites IdT with the snapped time and comes back here for it; that
    // inner pass then owns the results and the graphs. A snapped time maps onto the bar
    // position it came from, so the second pass never moves the bar again; the depth guard
    // only makes sure of it.
    if (readout.barPosition && *readout.barPosition != BarrT->value() && motionDepth_ < 2) {
        ++motionDepth_;
        BarrT->setValue(*readout.barPosition);
        --motionDepth_;
        return;
    }
    const auto& canvases = Grf;
    figure::VelocityGraph(canvases[0]->canvas(), graphScale_[0], readout.initialVelocity,
                          problem_.Accel, readout.time);
    figure::DisplacementGraph(canvases[1]->canvas(), graphScale_[1], readout.initialVelocity,
                              problem_.Accel, readout.time);
    Grf[0]->update();
    Grf[1]->update();
    UpdateGraphDescription(0, true);
    UpdateGraphDescription(1, true);
    if (animation_.shown) {
        ShowFigureAtTravel(
            engine::Displacement(readout.initialVelocity, problem_.Accel, readout.time));
    }
}

}  // namespace kavo::shell
