/*
 * The fake desktop sends its calls through Record, which notes the call with the current directory
 * of that moment and answers succeed; a stoppable start that is refused is therefore still
 * recorded, but yields a null pointer.
 */
#include "Recording.h"

#include <QDir>

namespace kavo::testing {

bool RecordingDesktop::Record(const QString& kind, const QString& target,
                              const QStringList& arguments, const QString& workDir) {
    calls.push_back({kind, target, arguments, workDir, QDir::currentPath()});
    return succeed;
}

namespace {

// Already ended when handed out, so Stop has nothing to do.
class EndedProgram final : public platform::StartedProgram {
  public:
    void Stop() override {}
    platform::ProgramState State() const override { return platform::ProgramState::Succeeded; }
};

}  // namespace

std::unique_ptr<platform::StartedProgram> RecordingDesktop::StartStoppableProgram(
    const QString& program, const QStringList& arguments) {
    if (!Record("start", program, arguments)) {
        return nullptr;
    }
    return std::make_unique<EndedProgram>();
}

}  // namespace kavo::testing
