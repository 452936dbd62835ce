// Writes every file a sheet's options name: the sheet PDF, the key PDF, the Moodle XML and
// the CSV, each through the safe writer. With versions, each version has a sheet and a key of
// its own (VersionPath); the Moodle file and the CSV hold every version. All are opened first
// and all written before any is put in place, so a failure in one leaves every old file as it
// was and nothing half-written. The work comes in small steps (a page, a few figures), so a
// window can keep answering between them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavo/files/SafeFile.h"
#include "kavo/worksheet/Sheet.h"

namespace kavo::worksheet {

class SheetFiles {
  public:
    // options say what becomes of an output that is a device or FIFO: the command line
    // writes through, a window refuses it. The lines it gives are in messages, else in the
    // sheet's language (a window speaks its own).
    explicit SheetFiles(const Sheet& sheet, files::SafeFileOptions options = {},
                        std::optional<Language> messages = std::nullopt);
    // Every version of one set of options, in order (MakeSheets); they outlive the writer.
    explicit SheetFiles(const std::vector<Sheet>& versions, files::SafeFileOptions options = {},
                        std::optional<Language> messages = std::nullopt);
    ~SheetFiles();  // what was not committed is thrown away
    SheetFiles(const SheetFiles&) = delete;
    SheetFiles& operator=(const SheetFiles&) = delete;

    // Lays out the documents and opens every output. False with a one-line error, and
    // nothing written, when one cannot be opened or two of them are the same file.
    bool Open(std::string& error);
    // One piece of work; false once everything is written (or a step failed: see Commit).
    bool Step();
    int StepsDone() const { return done_; }
    int StepCount() const { return total_; }
    // What the step about to run does.
    std::string Progress() const;
    // Puts the finished files in place. False with a one-line error (and nothing put in
    // place) when any of them could not be written.
    bool Commit(std::string& error);
    // After a commit: one line a file, "Hoja guardada en FILE".
    std::vector<std::string> WrittenLines() const;

  private:
    struct Output;
    struct Pdf;
    class Device;
    bool StepPdf(Pdf& pdf);
    std::vector<Output*> Outputs();
    std::string FailureLine(const Output& output, int error) const;

    std::vector<const Sheet*> sheets_;  // every version, at least one
    files::SafeFileOptions options_;
    Language language_;  // of the lines it gives
    std::vector<std::unique_ptr<Pdf>> pdfs_;
    std::unique_ptr<Output> moodle_;
    std::unique_ptr<Output> csv_;
    // Every version's problems in the Moodle file's order, each with its figure's place.
    std::vector<const SheetProblem*> moodleProblems_;
    std::unordered_map<const SheetProblem*, std::size_t> figureIndex_;
    std::vector<std::string> figures_;  // the image files of the Moodle figures made so far
    int done_ = 0;
    int total_ = 0;
    bool moodleWritten_ = false;
    Output* failed_ = nullptr;  // the file a step could not write
    std::vector<std::string> written_;
};

}  // namespace kavo::worksheet
