// Writes every file a sheet's options name: the sheet PDF, the key PDF, the Moodle XML and
// the CSV. Each goes to a temporary file beside its name, and only when all of them are
// complete are they renamed into place, so a failure leaves nothing half-written. The work
// comes in small steps (a page, a few figures), so a window can keep answering between them.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

class SheetFiles {
  public:
    explicit SheetFiles(const Sheet& sheet);
    ~SheetFiles();  // what was not committed is thrown away
    SheetFiles(const SheetFiles&) = delete;
    SheetFiles& operator=(const SheetFiles&) = delete;

    // Lays out the documents and opens the temporary files. False with a one-line error.
    bool Open(std::string& error);
    // One piece of work; false once everything is written (or a step failed: see Commit).
    bool Step();
    int StepsDone() const { return done_; }
    int StepCount() const { return total_; }
    // What the step about to run does, in the sheet's language.
    std::string Progress() const;
    // Renames the finished files into place. False with a one-line error (and nothing
    // renamed) when any of them could not be written.
    bool Commit(std::string& error);
    // After a commit: one line a file, "Hoja guardada en FILE".
    std::vector<std::string> WrittenLines() const;

  private:
    struct Output;
    struct Pdf;
    bool StepPdf(Pdf& pdf);

    const Sheet& sheet_;
    std::vector<std::unique_ptr<Pdf>> pdfs_;
    std::unique_ptr<Output> moodle_;
    std::unique_ptr<Output> csv_;
    std::vector<std::string> figures_;  // PNG bytes of the Moodle figures made so far
    int done_ = 0;
    int total_ = 0;
    bool moodleWritten_ = false;
    Output* failed_ = nullptr;  // the file a step could not write
    std::vector<std::string> written_;
};

}  // namespace kavo::worksheet
