// The problem list window: lists the "*.txt" files of "Prbls" and takes a file name. In save
// mode OK appends the current problem to the file, says so and opens the file in the text
// editor; once saved, a further OK only opens that file again, until save mode is asked for
// anew. In open mode OK only opens the file. Modeless; it deletes itself when it closes.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kavo::platform {
class Desktop;
class MessageBoxes;
}  // namespace kavo::platform

namespace kavo::problems {

enum class ProblemListMode { Open = 0, Save = 1 };

// The two texts of the current problem record (UTF-8, each ending with CR LF).
struct ProblemTexts {
    std::string statement;
    std::string results;
};
// Asked for the record when a problem is saved, so the window always saves the problem
// the main window composed last.
using ProblemTextsProvider = std::function<ProblemTexts()>;

class FPrbls final : public QWidget {
    Q_OBJECT

  public:
    // Builds the window for the language and mode (the caption is fixed here, as the window
    // loads), centres it, creates "Prbls" when nothing of that name exists and lists its
    // files. Desktop and MessageBoxes must outlive the window.
    FPrbls(languages::Language language, ProblemListMode mode, ProblemTextsProvider record,
           platform::Desktop& desktop, platform::MessageBoxes& messages, QWidget* parent = nullptr);

    ProblemListMode Mode() const { return mode_; }
    // Changes what OK does; the caption and the list stay as they were. Save mode always
    // means a new save: the next OK appends the record as it is then.
    void SetMode(ProblemListMode mode);
    // The menu entries' way back into an open window: the new mode, shown and in front.
    void ShowInMode(ProblemListMode mode);

    // The OK action: the name box's text, as typed, names the file.
    void Accept();

    // Shows the window in the interface language at once: its buttons, and its title and
    // messages too unless the interface is Spanish, which leaves those to the language the
    // window was built for.
    void SetInterfaceLanguage(languages::Language shown);

  signals:
    // The window is closing (OK done, Esc, or the close box); it is deleted right after.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FillList();
    void SaveProblem();
    void OpenProblem();
    // The failure texts are catalogue texts in the window's language.
    bool StartEditor(const QString& path, languages::TextId failureText);
    void ReportFailure(languages::TextId text, const QString& path, const QString& reason = {});
    // The language of the title and the messages.
    languages::Language TextLanguage() const;

    languages::Language language_;
    languages::Language interface_ = languages::Language::Spanish;
    ProblemListMode mode_;
    ProblemListMode titleMode_;  // the mode the window was built in, which its title names
    ProblemTextsProvider record_;
    platform::Desktop& desktop_;
    platform::MessageBoxes& messages_;
    // The file the record went to since save mode was last asked for; empty before that.
    QString savedPath_;

    QListWidget* LstPrbls = nullptr;
    QLineEdit* IdF = nullptr;
    QPushButton* BtEsc = nullptr;
    QPushButton* OkF = nullptr;
};

}  // namespace kavo::problems
