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
    void chooseDrive(int index);            // LstDiscs chosen by the user
    void enterFolder(const QString& path);  // LstDirs activated
    void goBack();                          // Rtr
    void goForward();                       // Av
    void pickFile(const QString& name);     // LstFtxs clicked
    void chooseFilter(int index);           // LstXts entry chosen
    void enterFilter();                     // Enter in LstXts
    void confirm();                         // BtOk, Enter in IdFtx
    void openFolderInFileManager();         // BtObr
    void editPickedFile();                  // BtTxt

    const FolderHistory& history() const { return history_; }
    // The folder shown, in Qt's form ("/" separators, no trailing separator but at a root).
    const QString& folder() const { return folder_; }

  protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    QString textFor(languages::TextId id) const;
    // Lists path in the folder and file lists; false, with a message, when it cannot be read.
    bool showFolder(const QString& path);
    void listFolders();
    void listFiles();
    void afterFolderChange();
    void showArrows();
    int volumeIndexFor(const QString& path) const;

    BrowserResults& results_;
    platform::Desktop& desktop_;
    platform::MessageBoxes& boxes_;
    languages::Language language_;
    FolderHistory history_{kHistoryCapacity};
    QStringList volumes_;
    int currentDrive_ = -1;
    QString folder_;
    QStringList pattern_;

    QComboBox* lstDiscs_ = nullptr;
    QListWidget* lstDirs_ = nullptr;
    QListWidget* lstFtxs_ = nullptr;
    QComboBox* lstXts_ = nullptr;
    QLineEdit* idFtx_ = nullptr;
    QPushButton* btOk_ = nullptr;
    QPushButton* btCancel_ = nullptr;
    ImageButton* rtr_ = nullptr;
    QLabel* rtr0_ = nullptr;
    ImageButton* av_ = nullptr;
    QLabel* av0_ = nullptr;
    ImageButton* btObr_ = nullptr;
    ImageButton* btTxt_ = nullptr;
};

}  // namespace kavo::browser
