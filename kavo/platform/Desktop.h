// The only door to the desktop: starting programs, opening folders and documents, and
// the text editor. Windows receive a Desktop& from main.cpp; tests pass a recording fake.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kavo::platform {

// How far a started program has got: still running, or ended, and then whether it ended by
// itself with exit code 0.
enum class ProgramState { Running, Succeeded, Failed };

// A program started so that it can be ended early, or its end awaited. Letting go of it lets
// the program run on.
class StartedProgram {
  public:
    virtual ~StartedProgram() = default;
    // Ends the program if it still runs, and returns once it has ended.
    virtual void Stop() = 0;
    // Never waits; the end is seen once the caller's event loop has run after it.
    virtual ProgramState State() const = 0;
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    // Starts program detached with its arguments (no shell); workDir empty means the
    // current directory. Never waits for it. False when it could not be started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments,
                              const QString& workDir = {}) = 0;
    // Starts program like StartProgram, its output discarded, and keeps a hold on it so the
    // caller can stop it. Null when it could not be started.
    virtual std::unique_ptr<StartedProgram> StartStoppableProgram(const QString& program,
                                                                  const QStringList& arguments) = 0;
    // Shows a folder in the desktop's file manager.
    virtual bool OpenFolder(const QString& path) = 0;
    // Hands a document to the desktop's default application.
    virtual bool OpenDocument(const QString& path) = 0;
    // Opens a text file in the text editor: KAVO_EDITOR when set, else the desktop default.
    virtual bool EditText(const QString& path) = 0;
};

}  // namespace kavo::platform
