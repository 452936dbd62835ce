/*
 * Builds the About window with fixed frames and starting texts, then fills it anew each time it is
 * shown. ShowAbout reuses the window its QPointer still tracks, or makes one when there is none.
 * Closing the window emits closed() and deletes the object, which empties the QPointer, so the
 * next call starts with a new window.
 */
#include "kavo/shell/about/Fabout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "kavo/shell/about/WindowPlacement.h"

namespace kavo::about {

namespace {

using shell::PixelsFromTwips;
using shell::RectFromTwips;

// Starting texts that showAbout replaces before it shows the window; only the OK caption stays.
constexpr char kCreatedCaption[] = "About....";
constexpr char kCreatedTitle[] = "Títol";
constexpr char kCreatedVersion[] = "V 1.0";
constexpr char kCreatedDescription[] = "Descripció";
constexpr char kCreatedYear[] = "2017";
constexpr char kOkCaption[] = "OK";

const QColor kBackColour(0xFD, 0xFD, 0xEE);
// Shared by the constructor and showAbout, which puts the panel back here after a showing without
// a picture has centred it.
constexpr int kPanelLeftTwips = 2520;

QFont SansSerif(qreal points, bool bold) {
    QFont font("MS Sans Serif");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The parent owns the label. The geometry is relative to that parent, and only the text colour of
// the palette is changed.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                  const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Reads by content as well as by name: "SKVO.ICO" may hold any picture format.
QPixmap ReadPicture(const QString& path) {
    // An empty path, a missing file or a folder gives a null pixmap, which showAbout takes as "no
    // picture".
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return {};
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        // A new reader starts again at the beginning of the file and ignores its extension. If
        // this fails too, the pixmap is null.
        QImageReader byContent(path);
        byContent.setDecideFormatFromContent(true);
        image = byContent.read();
    }
    return QPixmap::fromImage(image);
}

}  // namespace

// The path is relative, so the picture is looked up from the current directory at the moment it is
// read.
QString AboutPicturePath() {
    return QStringLiteral("Ims") + QDir::separator() + QStringLiteral("SKVO.ICO");
}

Fabout::Fabout(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("Fabout");
    // The object does not outlive its closing, so a pointer kept to it must be one that notices
    // deletion, such as the QPointer ShowAbout takes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kCreatedCaption));
    setFont(SansSerif(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColour);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(RectFromTwips(0, 0, 5190, 3615).size());

    titol_ = MakeLabel(this, "Titol", RectFromTwips(120, 120, 4455, 495),
                       QString::fromUtf8(kCreatedTitle), QColor(0x00, 0x00, 0xC0));
    titol_->setFont(SansSerif(13.5, true));
    titol_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    descr_ = MakeLabel(this, "Descr", RectFromTwips(105, 780, 4935, 615),
                       QString::fromUtf8(kCreatedDescription), palette.color(QPalette::WindowText));
    descr_->setFont(SansSerif(9.75, false));
    descr_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    descr_->setWordWrap(true);

    im_ = new QLabel(this);
    im_->setObjectName("Im");
    im_->setGeometry(RectFromTwips(135, 1470, 1815, 1695));
    // The picture is stretched to fill the frame whatever its own size, so its proportions follow
    // the frame.
    im_->setScaledContents(true);

    pNom_ = new QFrame(this);
    pNom_->setObjectName("PNom");
    pNom_->setGeometry(RectFromTwips(kPanelLeftTwips, 1680, 2415, 1095));
    pNom_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pNom_->setAutoFillBackground(true);
    pNom_->setPalette(palette);

    // A child of the panel, so its position counts from the panel's corner and it moves along when
    // showAbout moves the panel.
    etAny_ = MakeLabel(pNom_, "EtAny", RectFromTwips(1440, 240, 615, 195),
                       QString::fromUtf8(kCreatedYear), QColor(0x00, 0x40, 0x00));

    // Made after the title so it stays on top where the two frames overlap.
    etVers_ = MakeLabel(this, "EtVers", RectFromTwips(4560, 240, 465, 195),
                        QString::fromUtf8(kCreatedVersion), QColor(0x80, 0x00, 0x00));

    btOk_ = new QPushButton(QString::fromUtf8(kOkCaption), this);
    btOk_->setObjectName("BtOk");
    btOk_->setGeometry(RectFromTwips(2040, 3120, 1095, 375));
    btOk_->setAutoDefault(true);
    btOk_->setFocus();
    // Goes through close() so that the button also reaches closeEvent and emits closed().
    connect(btOk_, &QPushButton::clicked, this, &Fabout::close);

    shell::CentreWindow(*this);
}

void Fabout::showAbout(languages::Language language, const QString& description,
                       const QString& picturePath, const QString& version, const QString& year) {
    picturePath_ = picturePath;
    // The leading blank separates the version from the program title in the caption: "1.0" becomes
    // " V1.0".
    const QString versionText = QStringLiteral(" V") + version;
    const QString title = QString::fromUtf8(kProgramTitle);
    setWindowTitle(QString::fromUtf8(languages::AboutPrefix(language)) + title + versionText);

    titol_->setText(title);
    descr_->setText(description);
    etVers_->setText(versionText);
    etAny_->setText(year);

    const QPixmap picture = ReadPicture(picturePath_);
    // The window may be showing a picture from an earlier call, so both branches set the label and
    // the panel's place. Without a picture the panel is centred: (5190 - 2415) / 2 puts its left
    // edge near 1387 twips instead of 2520.
    if (picture.isNull()) {
        im_->clear();
        pNom_->move((width() - pNom_->width()) / 2, pNom_->y());
    } else {
        im_->setPixmap(picture);
        pNom_->move(PixelsFromTwips(kPanelLeftTwips), pNom_->y());
    }

    show();
    // For a window that is already open show() changes nothing; these two calls bring it to the
    // front.
    raise();
    activateWindow();
}

void Fabout::closeEvent(QCloseEvent* event) {
    // Emitted while the window still exists; its deletion comes only after this handler has
    // returned.
    emit closed();
    QWidget::closeEvent(event);
}

Fabout* ShowAbout(QPointer<Fabout>& window, QWidget* parent, languages::Language language,
                  const QString& description, const QString& picturePath, const QString& version,
                  const QString& year) {
    // The parent counts only when a window is made; one that is still open keeps the parent it
    // has.
    if (window.isNull()) {
        window = new Fabout(parent);
    }
    window->showAbout(language, description, picturePath, version, year);
    return window.data();
}

}  // namespace kavo::about
