// The results file of scripted runs: after every "Calc" the results text goes there whole, so
// a script reads what the window shows.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "kavo/languages/Language.h"

namespace kavo::shell {

class ResultsFile {
  public:
    // An empty path writes nothing.
    explicit ResultsFile(QString path) : path_(std::move(path)) {}

    // Writes the text (UTF-8) through the safe writer. The first failure of a run gives the
    // message to say, in the language; later ones are silent.
    std::optional<std::string> Write(const std::string& text, languages::Language language);

  private:
    QString path_;
    bool failureSaid_ = false;
};

}  // namespace kavo::shell
