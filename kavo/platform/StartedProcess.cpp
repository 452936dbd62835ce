/*
 * Runs a program as a QProcess child and hands back a handle that can stop it and tell how it
 * ended. The finished handler writes the result into a state shared with the handle, then
 * schedules the process object's deletion. That signal comes through the event loop or a waiting
 * call, so the state stays Running until one of them has run.
 */
#include "kavo/platform/StartedProcess.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <utility>

namespace kavo::platform {

namespace {

constexpr int kStartWaitMs = 5000;
constexpr int kEndWaitMs = 2000;

class StartedProcess final : public StartedProgram {
  public:
    StartedProcess(QProcess* process, std::shared_ptr<ProgramState> state)
        : process_(process), state_(std::move(state)) {}

    void Stop() override {
        // Between the program's end and the deferred deletion the pointer is still set but the
        // process is NotRunning; afterwards it is null.
        if (!process_ || process_->state() == QProcess::NotRunning) {
            return;
        }
        // A polite request first, so the program can tidy up; then no more asking.
        process_->terminate();
        // Waiting also delivers finished, so the state is up to date on return. Both waits
        // together can block the caller for 2000 + 2000 ms.
        if (!process_->waitForFinished(kEndWaitMs)) {
            process_->kill();
            process_->waitForFinished(kEndWaitMs);
        }
    }

    ProgramState State() const override { return *state_; }

  private:
    // The process object lives until the program ends, whether or not it is held here; how
    // it ended outlives it.
    QPointer<QProcess> process_;
    std::shared_ptr<ProgramState> state_;
};

}  // namespace

std::unique_ptr<StartedProgram> StartProcess(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) {
        return nullptr;
    }
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto state = std::make_shared<ProgramState>(ProgramState::Running);
    // A crash or a nonzero exit code counts as Failed, so a killed program does too.
    QObject::connect(process, &QProcess::finished, process,
                     [process, state](int exitCode, QProcess::ExitStatus status) {
                         *state = status == QProcess::NormalExit && exitCode == 0
                                      ? ProgramState::Succeeded
                                      : ProgramState::Failed;
                         // Deferred, because the object is still emitting its own signal here.
                         process->deleteLater();
                     });
    process->start();
    if (!process->waitForStarted(kStartWaitMs)) {
        delete process;
        return nullptr;
    }
    return std::make_unique<StartedProcess>(process, std::move(state));
}

}  // namespace kavo::platform
