#include "kavo/browser/FCerc.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

#include "kavo/browser/BrowserImages.h"
#include "kavo/browser/BrowserTexts.h"
#include "kavo/platform/Companions.h"
#include "kavo/platform/Desktop.h"
#include "kavo/platform/MessageBoxes.h"

namespace kavo::browser {

namespace {

constexpr double kTwipsPerPixel = 15.0;

int Px(int twips) {
    return qRound(twips / kTwipsPerPixel);
}
QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}
QSize TwipsSize(int width, int height) {
    return {Px(width), Px(height)};
}

// The window stands at (4920, 2310). Its outer size is 5790 x 3435 twips, frame included:
// the client area is that width less the frame, and tall enough for the buttons with a margin.
const QPoint kWindowPlace(Px(4920), Px(2310));
const QSize kClientSize = TwipsSize(5670, 3495);

const QColor kWindowBack(0xF7, 0xF0, 0xC3);
const QColor kDrivesBack(0xC0, 0xFF, 0xFF);
const QColor kFoldersBack(0xFF, 0xFF, 0xE0);
const QColor kFiltersBack(0xFF, 0xE0, 0xC0);
const QColor kOkBack(0xC0, 0xC5, 0xE2);

constexpr int kPathRole = Qt::UserRole;
const QString kIndent = QStringLiteral("  ");

#ifdef _WIN32
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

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

// A folder can be shown when its entries can be read and reached.
bool CanList(const QString& path) {
    const QFileInfo info(path);
#ifdef _WIN32
    return info.isDir() && QDir(path).isReadable();
#else
    return info.isDir() && info.isReadable() && info.isExecutable();
#endif
}

QStringList MountedVolumes() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid()) {
            roots << CleanFolder(volume.rootPath());
        }
    }
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        const bool aRoot = a == QDir::rootPath();
        const bool bRoot = b == QDir::rootPath();
        if (aRoot != bRoot) {
            return aRoot;
        }
        return a.compare(b, kPathCase) < 0;
    });
    return roots;
}

// A typed filter such as "*.bmp;*.jpg"; "*.*" means every file, with or without a dot.
QStringList NameFilters(const QString& filter) {
    QStringList patterns;
    for (const QString& part : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern == Text(kAllFilesFilter)) {
            return {QStringLiteral("*")};
        }
        if (!pattern.isEmpty()) {
            patterns << pattern;
        }
    }
    return patterns.isEmpty() ? QStringList{QStringLiteral("*")} : patterns;
}

void Paint(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& c) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles) {
        palette.setColor(role, c);
    }
    widget->setPalette(palette);
}

}  // namespace

FCerc::FCerc(BrowserResults& results, platform::Desktop& desktop, platform::MessageBoxes& boxes,
             const BrowserStart& start, QWidget* parent)
    : QDialog(parent), results_(results), desktop_(desktop), boxes_(boxes) {
    buildControls();

    volumes_ = start.volumes.isEmpty() ? MountedVolumes() : start.volumes;
    for (QString& volume : volumes_) {
        volume = CleanFolder(volume);
        lstDiscs_->addItem(QDir::toNativeSeparators(volume));
    }

    lstXts_->addItem(Text(kAllFilesFilter));
    lstXts_->setCurrentIndex(0);
    pattern_ = NameFilters(Text(kAllFilesFilter));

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

void FCerc::buildControls() {
    setObjectName(QStringLiteral("FCerc"));
    setWindowTitle(Text(kWindowTitle));
    setFixedSize(kClientSize);
    move(kWindowPlace);
    Paint(this, {QPalette::Window}, kWindowBack);
    setAutoFillBackground(true);

    lstDiscs_ = new QComboBox(this);
    lstDiscs_->setObjectName(QStringLiteral("LstDiscs"));
    lstDiscs_->setGeometry(Twips(120, 75, 1815, 315));
    Paint(lstDiscs_, {QPalette::Base, QPalette::Button}, kDrivesBack);
    connect(lstDiscs_, &QComboBox::activated, this, [this](int index) { chooseDrive(index); });

    lstDirs_ = new QListWidget(this);
    lstDirs_->setObjectName(QStringLiteral("LstDirs"));
    lstDirs_->setGeometry(Twips(240, 480, 2655, 2055));
    Paint(lstDirs_, {QPalette::Base}, kFoldersBack);
    connect(lstDirs_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { enterFolder(item->data(kPathRole).toString()); });

    const auto makeArrow = [this](const char* name, Arrow direction, bool active, int top) {
        const QRect place = Twips(2160, top, 270, 135);
        const QPixmap image = ArrowImage(direction, active, place.size());
        QWidget* widget = nullptr;
        if (active) {
            widget = new ImageButton(image, this);
        } else {
            auto* label = new QLabel(this);
            label->setPixmap(image);
            widget = label;
        }
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(place);
        return widget;
    };
    rtr0_ = static_cast<QLabel*>(makeArrow("Rtr0", Arrow::Back, false, 120));
    av0_ = static_cast<QLabel*>(makeArrow("Av0", Arrow::Forward, false, 240));
    rtr_ = static_cast<ImageButton*>(makeArrow("Rtr", Arrow::Back, true, 120));
    av_ = static_cast<ImageButton*>(makeArrow("Av", Arrow::Forward, true, 240));
    connect(rtr_, &QAbstractButton::clicked, this, [this] { goBack(); });
    connect(av_, &QAbstractButton::clicked, this, [this] { goForward(); });

    auto* filterLabel = new QLabel(Text(kFilterLabel), this);
    filterLabel->setObjectName(QStringLiteral("EtFilter"));
    // The caption ends where its place does, a few pixels short of the filter box, and grows
    // to the left when the font needs more room than the place gives.
    {
        const QRect place = Twips(2760, 120, 405, 240);
        const int width = std::max(
            place.width(), filterLabel->fontMetrics().horizontalAdvance(Text(kFilterLabel)));
        filterLabel->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
        filterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    lstXts_ = new QComboBox(this);
    lstXts_->setObjectName(QStringLiteral("LstXts"));
    lstXts_->setEditable(true);
    // Enter is handled by enterFilter; no completion, so the typed text stays as typed.
    lstXts_->setInsertPolicy(QComboBox::NoInsert);
    lstXts_->setCompleter(nullptr);
    lstXts_->setGeometry(Twips(3240, 120, 2175, 315));
    Paint(lstXts_, {QPalette::Base, QPalette::Button}, kFiltersBack);
    connect(lstXts_, &QComboBox::activated, this, [this](int index) { chooseFilter(index); });
    connect(lstXts_->lineEdit(), &QLineEdit::returnPressed, this, [this] { enterFilter(); });

    lstFtxs_ = new QListWidget(this);
    lstFtxs_->setObjectName(QStringLiteral("LstFtxs"));
    lstFtxs_->setGeometry(Twips(3240, 480, 2295, 1785));
    // A click, or moving the selection with the keys, picks the file.
    connect(lstFtxs_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickFile(item->text()); });
    connect(lstFtxs_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = lstFtxs_->selectedItems();
        if (!selected.isEmpty()) {
            pickFile(selected.first()->text());
        }
    });

    idFtx_ = new QLineEdit(this);
    idFtx_->setObjectName(QStringLiteral("IdFtx"));
    idFtx_->setGeometry(Twips(3240, 2355, 2295, 285));
    connect(idFtx_, &QLineEdit::returnPressed, this, [this] { confirm(); });

    btTxt_ = new ImageButton(PageImage(Twips(0, 0, 270, 240).size()), this);
    btTxt_->setObjectName(QStringLiteral("BtTxt"));
    btTxt_->setGeometry(Twips(3240, 2685, 270, 240));
    connect(btTxt_, &QAbstractButton::clicked, this, [this] { editPickedFile(); });

    btObr_ = new ImageButton(FolderImage(Twips(0, 0, 360, 240).size()), this);
    btObr_->setObjectName(QStringLiteral("BtObr"));
    btObr_->setGeometry(Twips(1080, 2640, 360, 240));
    connect(btObr_, &QAbstractButton::clicked, this, [this] { openFolderInFileManager(); });

    btCancel_ = new QPushButton(Text(kCancelCaption), this);
    btCancel_->setObjectName(QStringLiteral("BtCancel"));
    btCancel_->setGeometry(Twips(1440, 3000, 1335, 375));
    connect(btCancel_, &QPushButton::clicked, this, [this] { reject(); });

    btOk_ = new QPushButton(Text(kOkCaption), this);
    btOk_->setObjectName(QStringLiteral("BtOk"));
    btOk_->setGeometry(Twips(3000, 3000, 1335, 375));
    Paint(btOk_, {QPalette::Button}, kOkBack);
    connect(btOk_, &QPushButton::clicked, this, [this] { confirm(); });

    setTabOrder(lstDiscs_, lstDirs_);
    setTabOrder(lstDirs_, lstXts_);
    setTabOrder(lstXts_, lstFtxs_);
    setTabOrder(lstFtxs_, idFtx_);
    setTabOrder(idFtx_, btOk_);
    setTabOrder(btOk_, btCancel_);
}

void FCerc::chooseDrive(int index) {
    if (index < 0 || index >= volumes_.size() || index == currentDrive_) {
        return;
    }
    const QString root = volumes_.at(index);
    if (!CanList(root)) {
        boxes_.inform(this, lstDiscs_->itemText(index), Text(kEmptyDeviceTitle));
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
    if (!CanList(folder)) {
        boxes_.inform(this, QDir::toNativeSeparators(folder), Text(kUnreadableFolderTitle));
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
    const QString opener = platform::FindCompanion(Text(kFolderOpener));
    if (opener.isEmpty() || !desktop_.startProgram(opener, {results_.chosenFolder})) {
        boxes_.inform(this, Text(kFolderOpener), Text(kNotStartedTitle));
    }
}

void FCerc::editPickedFile() {
    const QString file = results_.chosenFolder + results_.chosenFileName;
    if (!desktop_.editText(file)) {
        boxes_.inform(this, file, Text(kNotStartedTitle));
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
