// "Dirs & Files": the modal window in which the user picks a folder and types or picks a
// file name. It keeps a history of the folders visited (back and forward arrows), a list of
// file-name filters the user can extend, and can open the shown folder in the file manager
// (through folopen) or the picked file in the text editor.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "kavo/browser/FolderHistory.h"
#include "kavo/languages/Language.h"
#include "kavo/languages/TextId.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kavo::platform {
class Desktop;
class MessageBoxes;
}  // namespace kavo::platform

namespace kavo::browser {

class ImageButton;

// What the browser leaves for its callers; owned by the caller and kept between showings.
struct BrowserResults {
    // Ends with the native separator; empty once the window closed other than through OK.
    QString chosenFolder;
    // The name box at OK or the last file clicked; kept when the window is cancelled.
    QString chosenFileName;
};

struct BrowserStart {
    QString folder;       // where the lists start; empty: the program's current directory
    QStringList volumes;  // the drive list; empty: the mounted volumes, "/" first
    // The interface language of every caption and message; its Spanish column holds the
    // window's English texts, which it shows whatever the program's language setting says.
    languages::Language language = languages::Language::Spanish;
};

class FCerc final : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kHistoryCapacity = 64;

    FCerc(BrowserResults& results, platform::Desktop& desktop, platform::MessageBoxes& boxes,
          const BrowserStart& start = {}, QWidget* parent = nullptr);

    // The handlers of the controls, in the order the user meets them.
    void ChooseDrive(int index);            // LstDiscs chosen by the user
    void EnterFolder(const QString& path);  // LstDirs activated
    void GoBack();                          // Rtr
    void GoForward();                       // Av
    void PickFile(const QString& name);     // LstFtxs clicked
    void ChooseFilter(int index);           // LstXts entry chosen
    void EnterFilter();                     // Enter in LstXts
    void Confirm();                         // BtOk, Enter in IdFtx
    void OpenFolderInFileManager();         // BtObr
    void EditPickedFile();                  // BtTxt

    const FolderHistory& History() const { return history_; }
    // The folder shown, in Qt's form ("/" separators, no trailing separator but at a root).
    const QString& Folder() const { return folder_; }

  protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    QString TextFor(languages::TextId id) const;
    // Lists path in the folder and file lists; false, with a message, when it cannot be read.
    bool ShowFolder(const QString& path);
    void ListFolders();
    void ListFiles();
    void AfterFolderChange();
    void ShowArrows();
    int VolumeIndexFor(const QString& path) const;

    BrowserResults& results_;
    platform::Desktop& desktop_;
    platform::MessageBoxes& boxes_;
    languages::Language language_;
    FolderHistory history_{kHistoryCapacity};
    QStringList volumes_;
    int currentDrive_ = -1;
    QString folder_;
    QStringList pattern_;

    QComboBox* LstDiscs = nullptr;
    QListWidget* LstDirs = nullptr;
    QListWidget* LstFtxs = nullptr;
    QComboBox* LstXts = nullptr;
    QLineEdit* IdFtx = nullptr;
    QPushButton* BtOk = nullptr;
    QPushButton* BtCancel = nullptr;
    ImageButton* Rtr = nullptr;
    QLabel* Rtr0 = nullptr;
    ImageButton* Av = nullptr;
    QLabel* Av0 = nullptr;
    ImageButton* BtObr = nullptr;
    ImageButton* BtTxt = nullptr;
};

}  // namespace kavo::browser
