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

QString CleanFolder(const QString& path) {
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath());
}

// The folder as callers see it: native separators and one separator at the end.
QString WithSeparator(const QString& folder) {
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
    buildControls();

    volumes_ = start.volumes.isEmpty() ? platform::MountedVolumes() : start.volumes;
    for (QString& volume : volumes_) {
        volume = CleanFolder(volume);
        lstDiscs_->addItem(QDir::toNativeSeparators(volume));
    }

    lstXts_->addItem(kAllFilesFilter);
    lstXts_->setCurrentIndex(0);
    pattern_ = NameFilters(kAllFilesFilter);

    const QString first = CleanFolder(start.folder.isEmpty() ? QDir::currentPath() : start.folder);
    folder_ = first;
    if (!showFolder(first)) {
        // Still show where we are, so that the user can climb to a readable folder.
        results_.chosenFolder = WithSeparator(first);
        listFolders();
    }
    history_.reset(results_.chosenFolder);
    showArrows();
    btTxt_->setEnabled(true);
}

QString FCerc::textFor(TextId id) const {
    return ui::TextFor(id, language_);
}

void FCerc::buildControls() {
    ui::SetUpFixedWindow(*this, kWindow);
    setWindowTitle(textFor(TextId::BrowserTitle));
    move(ui::PixelsFromTwips(kWindowLeftTwips), ui::PixelsFromTwips(kWindowTopTwips));

    ui::ControlFactory factory;
    factory.language = language_;
    factory.picture = PictureFor;
    factory.custom = [](const ui::ControlRow& row, QWidget* parent) -> QWidget* {
        return new ImageButton(PictureFor(row.picture), parent);
    };
    ui::BuildControls(this, kControls, factory);
    lstDiscs_ = ui::FindControl<QComboBox>(this, "LstDiscs");
    lstDirs_ = ui::FindControl<QListWidget>(this, "LstDirs");
    rtr0_ = ui::FindControl<QLabel>(this, "Rtr0");
    av0_ = ui::FindControl<QLabel>(this, "Av0");
    rtr_ = ui::FindControl<ImageButton>(this, "Rtr");
    av_ = ui::FindControl<ImageButton>(this, "Av");
    lstXts_ = ui::FindControl<QComboBox>(this, "LstXts");
    lstFtxs_ = ui::FindControl<QListWidget>(this, "LstFtxs");
    idFtx_ = ui::FindControl<QLineEdit>(this, "IdFtx");
    btTxt_ = ui::FindControl<ImageButton>(this, "BtTxt");
    btObr_ = ui::FindControl<ImageButton>(this, "BtObr");
    btCancel_ = ui::FindControl<QPushButton>(this, "BtCancel");
    btOk_ = ui::FindControl<QPushButton>(this, "BtOk");

    connect(lstDiscs_, &QComboBox::activated, this, [this](int index) { chooseDrive(index); });
    connect(lstDirs_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { enterFolder(item->data(kPathRole).toString()); });
    connect(rtr_, &QAbstractButton::clicked, this, [this] { goBack(); });
    connect(av_, &QAbstractButton::clicked, this, [this] { goForward(); });
    // Enter is handled by enterFilter; no completion, so the typed text stays as typed.
    connect(lstXts_, &QComboBox::activated, this, [this](int index) { chooseFilter(index); });
    connect(lstXts_->lineEdit(), &QLineEdit::returnPressed, this, [this] { enterFilter(); });
    // A click, or moving the selection with the keys, picks the file.
    connect(lstFtxs_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickFile(item->text()); });
    connect(lstFtxs_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = lstFtxs_->selectedItems();
        if (!selected.isEmpty()) {
            pickFile(selected.first()->text());
        }
    });
    connect(idFtx_, &QLineEdit::returnPressed, this, [this] { confirm(); });
    connect(btTxt_, &QAbstractButton::clicked, this, [this] { editPickedFile(); });
    connect(btObr_, &QAbstractButton::clicked, this, [this] { openFolderInFileManager(); });
    connect(btCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(btOk_, &QPushButton::clicked, this, [this] { confirm(); });
}

void FCerc::chooseDrive(int index) {
    if (index < 0 || index >= volumes_.size() || index == currentDrive_) {
        return;
    }
    const QString root = volumes_.at(index);
    if (!platform::CanListFolder(root)) {
        boxes_.inform(this, lstDiscs_->itemText(index), textFor(TextId::BrowserEmptyDeviceTitle));
        const QSignalBlocker quiet(lstDiscs_);
        lstDiscs_->setCurrentIndex(currentDrive_);
        return;
    }
    enterFolder(root);
}

void FCerc::enterFolder(const QString& path) {
    if (CleanFolder(path).compare(folder_, kPathCase) == 0) {
        return;
    }
    if (!showFolder(path)) {
        return;
    }
    history_.record(results_.chosenFolder);
    afterFolderChange();
}

void FCerc::goBack() {
    if (history_.canGoBack() && showFolder(history_.previous())) {
        history_.stepBack();
        afterFolderChange();
    }
}

void FCerc::goForward() {
    if (history_.canGoForward() && showFolder(history_.next())) {
        history_.stepForward();
        afterFolderChange();
    }
}

void FCerc::afterFolderChange() {
    btTxt_->setEnabled(false);
    showArrows();
}

void FCerc::showArrows() {
    rtr_->setVisible(history_.canGoBack());
    rtr0_->setVisible(!history_.canGoBack());
    av_->setVisible(history_.canGoForward());
    av0_->setVisible(!history_.canGoForward());
}

bool FCerc::showFolder(const QString& path) {
    const QString folder = CleanFolder(path);
    if (!platform::CanListFolder(folder)) {
        boxes_.inform(this, QDir::toNativeSeparators(folder),
                      textFor(TextId::BrowserUnreadableFolderTitle));
        return false;
    }
    folder_ = folder;
    results_.chosenFolder = WithSeparator(folder);
    listFolders();
    listFiles();
    // Follow the folder with the drive list without acting as a choice of the user.
    const int drive = volumeIndexFor(folder);
    const QSignalBlocker quiet(lstDiscs_);
    lstDiscs_->setCurrentIndex(drive);
    currentDrive_ = drive;
    return true;
}

void FCerc::listFolders() {
    lstDirs_->clear();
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
        current = new QListWidgetItem(open, kIndent.repeated(depth) + name, lstDirs_);
        current->setData(kPathRole, chain.at(depth));
    }
    const QString childIndent = kIndent.repeated(chain.size());
    const QDir dir(folder_);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, childIndent + name, lstDirs_);
        item->setData(kPathRole, dir.filePath(name));
    }
    lstDirs_->setCurrentItem(current);
}

void FCerc::listFiles() {
    const QSignalBlocker quiet(lstFtxs_);
    lstFtxs_->clear();
    QDir dir(folder_);
    dir.setNameFilters(pattern_);
    lstFtxs_->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FCerc::pickFile(const QString& name) {
    results_.chosenFileName = name;
    idFtx_->setText(name);
    btTxt_->setEnabled(true);
}

void FCerc::chooseFilter(int index) {
    if (index < 0) {
        return;
    }
    pattern_ = NameFilters(lstXts_->itemText(index));
    listFiles();
}

void FCerc::enterFilter() {
    const QString typed = lstXts_->currentText();
    if (typed.trimmed().isEmpty()) {
        return;
    }
    int index = lstXts_->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        lstXts_->addItem(typed);
        index = lstXts_->count() - 1;
    }
    lstXts_->setCurrentIndex(index);
    chooseFilter(index);
}

void FCerc::confirm() {
    results_.chosenFileName = idFtx_->text();
    accept();
}

void FCerc::openFolderInFileManager() {
    const QString opener = platform::FindCompanion(kFolderOpener);
    if (opener.isEmpty() || !desktop_.startProgram(opener, {results_.chosenFolder})) {
        boxes_.inform(this, kFolderOpener, textFor(TextId::BrowserNotStartedTitle));
    }
}

void FCerc::editPickedFile() {
    const QString file = results_.chosenFolder + results_.chosenFileName;
    if (!desktop_.editText(file)) {
        boxes_.inform(this, file, textFor(TextId::BrowserNotStartedTitle));
    }
}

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

int FCerc::volumeIndexFor(const QString& path) const {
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
