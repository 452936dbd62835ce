/*
 * Runs a modal folder and file chooser that writes its outcome into the caller's BrowserResults.
 * The constructor builds the controls from a table, fills the drive and filter lists and shows the
 * first folder. Later changes of folder go through ShowFolder, which updates folder_, chosenFolder
 * and the lists together; its caller then adjusts the history, and AfterFolderChange refreshes the
 * buttons. folder_ has Qt's form, while chosenFolder and the history hold the native form with a
 * separator at the end. Closing goes through done, which empties chosenFolder unless the window
 * was accepted.
 */
#include "kavo/browser/FCerc.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "kavo/browser/BrowserImages.h"
#include "kavo/languages/Catalogue.h"
#include "kavo/platform/Companions.h"
#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"
#include "kavo/platform/Volumes.h"
#include "kavo/ui/ControlTable.h"

namespace kavo::browser {

namespace {

using languages::TextId;
using platform::kPathCase;
using K = ui::ControlKind;

// The window stands at (4920, 2310). Its outer size is 5790 x 3435 twips, frame included:
// the client area is that width less the frame, and tall enough for the buttons with a margin.
constexpr int kWindowLeftTwips = 4920;
constexpr int kWindowTopTwips = 2310;
constexpr ui::FixedWindowLook kWindow{"FCerc", 5670, 3495, ui::kInheritedFont, 0xF7F0C3};

// These values fill the picture column of kControls and select the drawing in PictureFor; rows
// without a picture hold -1.
enum Picture { kBackOff, kForwardOff, kBack, kForward, kPage, kFolder };

constexpr ui::FontStyle kInherited = ui::kInheritedFont;
constexpr std::uint32_t kNone = ui::kNoColour;

// name, kind, parent, {left, top, width, height}, font, colour, background, text, tab index,
// hidden, picture. The arrows that cannot be used lie under the ones that can.
// clang-format off
constexpr ui::ControlRow kControls[] = {
    {"LstDiscs", K::DropDown, nullptr, {120, 75, 1815, 315}, kInherited, kNone, 0xC0FFFF, {}, 0,
     false, -1, TextId::SpokenDrives},
    {"LstDirs", K::List, nullptr, {240, 480, 2655, 2055}, kInherited, kNone, 0xFFFFE0, {}, 1, false,
     -1, TextId::SpokenFolders, TextId::SpokenFoldersDetail},
    {"Rtr0", K::Picture, nullptr, {2160, 120, 270, 135}, kInherited, kNone, kNone, {}, -1, false,
     kBackOff, TextId::SpokenNoBack},
    {"Av0", K::Picture, nullptr, {2160, 240, 270, 135}, kInherited, kNone, kNone, {}, -1, false,
     kForwardOff, TextId::SpokenNoForward},
    {"Rtr", K::Custom, nullptr, {2160, 120, 270, 135}, kInherited, kNone, kNone, {}, -1, false,
     kBack, TextId::SpokenBack},
    {"Av", K::Custom, nullptr, {2160, 240, 270, 135}, kInherited, kNone, kNone, {}, -1, false,
     kForward, TextId::SpokenForward},
    // The caption ends a few pixels short of the filter box.
    {"EtFilter", K::RightLabel, nullptr, {2760, 120, 405, 240}, kInherited, kNone, kNone,
     TextId::BrowserFilterLabel},
    {"LstXts", K::EditableDropDown, nullptr, {3240, 120, 2175, 315}, kInherited, kNone, 0xFFE0C0,
     {}, 2, false, -1, TextId::SpokenFilter, TextId::SpokenFilterDetail},
    {"LstFtxs", K::List, nullptr, {3240, 480, 2295, 1785}, kInherited, kNone, kNone, {}, 3, false,
     -1, TextId::SpokenFiles},
    {"IdFtx", K::PlainTextBox, nullptr, {3240, 2355, 2295, 285}, kInherited, kNone, kNone, {}, 4,
     false, -1, TextId::SpokenFileName, TextId::SpokenFileNameDetail},
    {"BtTxt", K::Custom, nullptr, {3240, 2685, 270, 240}, kInherited, kNone, kNone, {}, -1, false,
     kPage, TextId::SpokenEditFile},
    {"BtObr", K::Custom, nullptr, {1080, 2640, 360, 240}, kInherited, kNone, kNone, {}, -1, false,
     kFolder, TextId::SpokenOpenFolder},
    {"BtCancel", K::Button, nullptr, {1440, 3000, 1335, 375}, kInherited, kNone, kNone,
     TextId::BrowserCancelButton, 6, false, -1, TextId::SpokenCancel},
    {"BtOk", K::Button, nullptr, {3000, 3000, 1335, 375}, kInherited, kNone, 0xC0C5E2,
     TextId::BrowserOkButton, 5, false, -1, TextId::SpokenOk},
};
// clang-format on

QPixmap PictureFor(int picture) {
    // The sizes here repeat those of the matching rows in kControls, because ImageButton does not
    // scale its picture; change both together.
    const QSize arrow = ui::SizeFromTwips(270, 135);
    switch (picture) {
        case kBackOff:
            return ArrowImage(Arrow::Back, false, arrow);
        case kForwardOff:
            return ArrowImage(Arrow::Forward, false, arrow);
        case kBack:
            return ArrowImage(Arrow::Back, true, arrow);
        case kForward:
            return ArrowImage(Arrow::Forward, true, arrow);
        case kPage:
            return PageImage(ui::SizeFromTwips(270, 240));
        default:
            return FolderImage(ui::SizeFromTwips(360, 240));
    }
}

// The first filter: every file, with or without a dot.
const QString kAllFilesFilter = QStringLiteral("*.*");
// The folder opener, looked up beside kavo and on PATH; its name is also the text of the
// message when it cannot be started.
const QString kFolderOpener = QStringLiteral("folopen");

constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");

// Brings a path to the form in which folder_ and volumes_ are compared: absolute, with "/" and no
// separator at the end except at a root. With /srv as the current directory, "data/../logs/"
// becomes "/srv/logs". An empty path gives the current directory.
QString CleanFolder(const QString& path) {
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath());
}

// The folder as callers see it: native separators and one separator at the end.
QString WithSeparator(const QString& folder) {
    // A root such as "/" already ends with its separator and must not get a second one.
    QString native = QDir::toNativeSeparators(folder);
    if (!native.endsWith(QDir::separator())) {
        native += QDir::separator();
    }
    return native;
}

// A typed filter such as "*.bmp;*.jpg"; "*.*" means every file, with or without a dot.
QStringList NameFilters(const QString& filter) {
    QStringList patterns;
    for (const QString& part : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        // One such part decides the whole filter: "*.bmp;*.*" gives just "*". It is translated
        // because Qt's "*.*" would match only names that contain a dot.
        if (pattern == kAllFilesFilter) {
            return {QStringLiteral("*")};
        }
        if (!pattern.isEmpty()) {
            patterns << pattern;
        }
    }
    return patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
}

}  // namespace

FCerc::FCerc(BrowserResults& results, platform::Desktop& desktop, platform::MessageBoxes& boxes,
             const BrowserStart& start, QWidget* parent)
    : QDialog(parent),
      results_(results),
      desktop_(desktop),
      boxes_(boxes),
      language_(start.language) {
    BuildControls();

    volumes_ = start.volumes.isEmpty() ? platform::MountedVolumes() : start.volumes;
    for (QString& volume : volumes_) {
        // Cleaned in place, so that an index in LstDiscs is also the index of that root in
        // volumes_; ChooseDrive and ShowFolder rely on this.
        volume = CleanFolder(volume);
        LstDiscs->addItem(QDir::toNativeSeparators(volume));
    }

    LstXts->addItem(kAllFilesFilter);
    LstXts->setCurrentIndex(0);
    // Must be set before ShowFolder, whose ListFiles reads it.
    pattern_ = NameFilters(kAllFilesFilter);

    const QString first = CleanFolder(start.folder.isEmpty() ? QDir::currentPath() : start.folder);
    // Set before the attempt, because a failed ShowFolder leaves folder_ alone and ListFolders
    // below needs it.
    folder_ = first;
    if (!ShowFolder(first)) {
        // Still show where we are, so that the user can climb to a readable folder.
        results_.chosenFolder = WithSeparator(first);
        ListFolders();
    }
    // Reset replaces the empty entry that FolderHistory starts with, so going back cannot lead to
    // it.
    history_.Reset(results_.chosenFolder);
    ShowArrows();
    BtTxt->setEnabled(true);
}

QString FCerc::TextFor(TextId id) const {
    return ui::TextFor(id, language_);
}

void FCerc::BuildControls() {
    ui::SetUpFixedWindow(*this, kWindow);
    setWindowTitle(TextFor(TextId::BrowserTitle));
    move(ui::PixelsFromTwips(kWindowLeftTwips), ui::PixelsFromTwips(kWindowTopTwips));

    ui::ControlFactory factory;
    factory.language = language_;
    factory.picture = PictureFor;
    factory.custom = [](const ui::ControlRow& row, QWidget* parent) -> QWidget* {
        return new ImageButton(PictureFor(row.picture), parent);
    };
    ui::BuildControls(this, kControls, factory);
    LstDiscs = ui::FindControl<QComboBox>(this, "LstDiscs");
    LstDirs = ui::FindControl<QListWidget>(this, "LstDirs");
    Rtr0 = ui::FindControl<QLabel>(this, "Rtr0");
    Av0 = ui::FindControl<QLabel>(this, "Av0");
    Rtr = ui::FindControl<ImageButton>(this, "Rtr");
    Av = ui::FindControl<ImageButton>(this, "Av");
    LstXts = ui::FindControl<QComboBox>(this, "LstXts");
    LstFtxs = ui::FindControl<QListWidget>(this, "LstFtxs");
    IdFtx = ui::FindControl<QLineEdit>(this, "IdFtx");
    BtTxt = ui::FindControl<ImageButton>(this, "BtTxt");
    BtObr = ui::FindControl<ImageButton>(this, "BtObr");
    BtCancel = ui::FindControl<QPushButton>(this, "BtCancel");
    BtOk = ui::FindControl<QPushButton>(this, "BtOk");

    connect(LstDiscs, &QComboBox::activated, this, [this](int index) { ChooseDrive(index); });
    connect(LstDirs, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { EnterFolder(item->data(kPathRole).toString()); });
    connect(Rtr, &QAbstractButton::clicked, this, [this] { GoBack(); });
    connect(Av, &QAbstractButton::clicked, this, [this] { GoForward(); });
    // Enter is handled by EnterFilter; no completion, so the typed text stays as typed.
    connect(LstXts, &QComboBox::activated, this, [this](int index) { ChooseFilter(index); });
    connect(LstXts->lineEdit(), &QLineEdit::returnPressed, this, [this] { EnterFilter(); });
    // A click, or moving the selection with the keys, picks the file.
    connect(LstFtxs, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { PickFile(item->text()); });
    // One click can run PickFile twice, with the same name and result. itemClicked is still
    // needed, since clicking the row already selected changes no selection, for example after the
    // name box was edited.
    connect(LstFtxs, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = LstFtxs->selectedItems();
        if (!selected.isEmpty()) {
            PickFile(selected.first()->text());
        }
    });
    connect(IdFtx, &QLineEdit::returnPressed, this, [this] { Confirm(); });
    connect(BtTxt, &QAbstractButton::clicked, this, [this] { EditPickedFile(); });
    connect(BtObr, &QAbstractButton::clicked, this, [this] { OpenFolderInFileManager(); });
    connect(BtCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { Confirm(); });
}

// Tests the root before calling EnterFolder, so that an unreadable drive gets its own message
// title and the drive list returns to the drive shown. Choosing the current drive does nothing,
// even from a folder deep inside it.
void FCerc::ChooseDrive(int index) {
    if (index < 0 || index >= volumes_.size() || index == currentDrive_) {
        return;
    }
    const QString root = volumes_.at(index);
    if (!platform::CanListFolder(root)) {
        boxes_.Inform(this, LstDiscs->itemText(index), TextFor(TextId::BrowserEmptyDeviceTitle));
        const QSignalBlocker quiet(LstDiscs);
        LstDiscs->setCurrentIndex(currentDrive_);
        return;
    }
    EnterFolder(root);
}

// The history grows only after ShowFolder succeeds, and takes the chosenFolder which that call has
// just set. Entering the folder already shown adds no entry.
void FCerc::EnterFolder(const QString& path) {
    if (CleanFolder(path).compare(folder_, kPathCase) == 0) {
        return;
    }
    if (!ShowFolder(path)) {
        return;
    }
    history_.Record(results_.chosenFolder);
    AfterFolderChange();
}

// The folder is shown first and the position moved afterwards, so a folder that has since become
// unreadable leaves the lists and the history where they were. GoForward keeps the same order.
void FCerc::GoBack() {
    if (history_.CanGoBack() && ShowFolder(history_.Previous())) {
        history_.StepBack();
        AfterFolderChange();
    }
}

void FCerc::GoForward() {
    if (history_.CanGoForward() && ShowFolder(history_.Next())) {
        history_.StepForward();
        AfterFolderChange();
    }
}

// The last picked name may belong to the folder just left, so the edit button stays off until
// PickFile supplies a new one.
void FCerc::AfterFolderChange() {
    BtTxt->setEnabled(false);
    ShowArrows();
}

void FCerc::ShowArrows() {
    Rtr->setVisible(history_.CanGoBack());
    Rtr0->setVisible(!history_.CanGoBack());
    Av->setVisible(history_.CanGoForward());
    Av0->setVisible(!history_.CanGoForward());
}

// Checks the folder before changing anything, so on false folder_, chosenFolder and the lists stay
// as they were. The history is left to the caller, because entering, going back and going forward
// each treat it differently.
bool FCerc::ShowFolder(const QString& path) {
    const QString folder = CleanFolder(path);
    if (!platform::CanListFolder(folder)) {
        boxes_.Inform(this, QDir::toNativeSeparators(folder),
                      TextFor(TextId::BrowserUnreadableFolderTitle));
        return false;
    }
    folder_ = folder;
    results_.chosenFolder = WithSeparator(folder);
    ListFolders();
    ListFiles();
    // Follow the folder with the drive list without acting as a choice of the user.
    const int drive = VolumeIndexFor(folder);
    const QSignalBlocker quiet(LstDiscs);
    // drive is -1 when no volume contains the folder, which leaves the drive list without a
    // selection.
    LstDiscs->setCurrentIndex(drive);
    currentDrive_ = drive;
    return true;
}

// Lists the way from the root down to folder_ with open icons, then the subfolders one level
// deeper. For /srv/data the rows are "/", "srv" after two spaces, "data" after four, and the
// subfolders after six.
void FCerc::ListFolders() {
    // This deletes the item whose activation may have led here; its path was copied out as a
    // QString first, so it stays valid.
    LstDirs->clear();
    QStringList chain{folder_};
    QDir up(folder_);
    while (!up.isRoot() && up.cdUp()) {
        chain.prepend(up.absolutePath());
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem* current = nullptr;
    for (qsizetype depth = 0; depth < chain.size(); ++depth) {
        const QDir dir(chain.at(depth));
        const QString name =
            dir.isRoot() ? QDir::toNativeSeparators(dir.absolutePath()) : dir.dirName();
        current = new QListWidgetItem(open, kIndent.repeated(depth) + name, LstDirs);
        current->setData(kPathRole, chain.at(depth));
    }
    const QString childIndent = kIndent.repeated(chain.size());
    const QDir dir(folder_);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, childIndent + name, LstDirs);
        item->setData(kPathRole, dir.filePath(name));
    }
    // current is the last row of the chain, folder_ itself. The chain has at least that entry, so
    // the pointer is not null here.
    LstDirs->setCurrentItem(current);
}

void FCerc::ListFiles() {
    // Without this, clearing the list could run the selection handler connected in BuildControls.
    const QSignalBlocker quiet(LstFtxs);
    LstFtxs->clear();
    QDir dir(folder_);
    dir.setNameFilters(pattern_);
    LstFtxs->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FCerc::PickFile(const QString& name) {
    results_.chosenFileName = name;
    IdFtx->setText(name);
    BtTxt->setEnabled(true);
}

void FCerc::ChooseFilter(int index) {
    if (index < 0) {
        return;
    }
    pattern_ = NameFilters(LstXts->itemText(index));
    ListFiles();
}

void FCerc::EnterFilter() {
    const QString typed = LstXts->currentText();
    if (typed.trimmed().isEmpty()) {
        return;
    }
    // Matching by case keeps "*.bmp" and "*.BMP" as separate entries, while a repeated filter is
    // not added again. With just "*.*" in the list, typing "*.bmp" gives -1, so it is appended and
    // gets index 1.
    int index = LstXts->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        LstXts->addItem(typed);
        index = LstXts->count() - 1;
    }
    LstXts->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the filter is applied by a direct call.
    ChooseFilter(index);
}

void FCerc::Confirm() {
    // The name box wins over the last picked file; its text is taken as it stands, even when empty
    // or not in the list.
    results_.chosenFileName = IdFtx->text();
    accept();
}

void FCerc::OpenFolderInFileManager() {
    const QString opener = platform::FindCompanion(kFolderOpener);
    if (opener.isEmpty() || !desktop_.StartProgram(opener, {results_.chosenFolder})) {
        boxes_.Inform(this, kFolderOpener, TextFor(TextId::BrowserNotStartedTitle));
    }
}

void FCerc::EditPickedFile() {
    // Plain joining works because chosenFolder ends with a separator: "/srv/data/" and "a.txt"
    // give "/srv/data/a.txt". Text typed into IdFtx does not count here until Confirm stores it.
    const QString file = results_.chosenFolder + results_.chosenFileName;
    if (!desktop_.EditText(file)) {
        boxes_.Inform(this, file, TextFor(TextId::BrowserNotStartedTitle));
    }
}

// accept and reject both end here, so OK, Cancel and Escape share this one place. The folder is
// cleared before the base class emits its signals, so their receivers already see the final
// result.
void FCerc::done(int result) {
    if (result != QDialog::Accepted) {
        results_.chosenFolder.clear();
    }
    QDialog::done(result);
}

void FCerc::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the control that has it (name box, filter box, lists, a focused
    // button); the window has no default button that it would press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Picks the longest root that contains path, so a nested volume wins over the one around it. With
// "/" and "/media/usb", the path "/media/usb/x" lies inside both, and length 10 beats length 1.
// The added "/" keeps "/media/usb2" from counting as inside "/media/usb". path must have
// CleanFolder's form; the result is -1 when no root fits.
int FCerc::VolumeIndexFor(const QString& path) const {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < volumes_.size(); ++i) {
        const QString& root = volumes_.at(i);
        const bool inside =
            path.compare(root, kPathCase) == 0 ||
            path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'),
                            kPathCase);
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

}  // namespace kavo::browser
