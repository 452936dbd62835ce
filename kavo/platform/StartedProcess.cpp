#include "kavo/platform/StartedProcess.h"

#include <QObject>
#include <QPointer>
#include <QProcess>

namespace kavo::platform {

namespace {

constexpr int kStartWaitMs = 5000;
constexpr int kEndWaitMs = 2000;

class StartedProcess final : public StartedProgram {
  public:
    explicit StartedProcess(QProcess* process) : process_(process) {}

    void stop() override {
        if (!process_ || process_->state() == QProcess::NotRunning) {
            return;
        }
        // A polite request first, so the program can tidy up; then no more asking.
        process_->terminate();
        if (!process_->waitForFinished(kEndWaitMs)) {
            process_->kill();
            process_->waitForFinished(kEndWaitMs);
        }
    }

  private:
    // The process object lives until the program ends, whether or not it is held here.
    QPointer<QProcess> process_;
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
    process->start();
    if (!process->waitForStarted(kStartWaitMs)) {
        delete process;
        return nullptr;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return std::make_unique<StartedProcess>(process);
}

}  // namespace kavo::platform
