/*
 * Builds the About window from a table of controls and fills it on request. The constructor
 * creates the controls once and looks them up by name; ShowAbout stores the texts, applies them,
 * loads the picture and brings the window forward. SetInterfaceLanguage goes through the same
 * ApplyTexts, which works only from the stored fields, so the language can change while the window
 * is open. The free ShowAbout decides between reusing a window and making one.
 */
#include "kavo/about/Fabout.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "kavo/languages/Catalogue.h"
#include "kavo/ui/ControlTable.h"
#include "kavo/ui/Twips.h"
#include "kavo/ui/WindowPlacement.h"

namespace kavo::about {

namespace {

using languages::TextId;
using K = ui::ControlKind;

// Used for both the window and the year panel, so the panel's face matches what surrounds it.
constexpr std::uint32_t kBackColour = 0xFDFDEE;
constexpr ui::FontStyle kInherited = ui::kInheritedFont;
constexpr std::uint32_t kNone = ui::kNoColour;
// Shared by the table and ShowAbout, which moves the panel back here after it has been centred.
constexpr int kPanelLeftTwips = 2520;

constexpr ui::FontStyle kWindowFont{ui::kSansSerif, 8.25, true};
constexpr ui::FontStyle kTitleFont{ui::kSansSerif, 13.5, true};
constexpr ui::FontStyle kDescriptionFont{ui::kSansSerif, 9.75};

constexpr ui::FixedWindowLook kWindow{"Fabout", 5190, 3615, kWindowFont, kBackColour};

// name, kind, parent, {left, top, width, height}, font, colour, background, text.
// clang-format off
constexpr ui::ControlRow kControls[] = {
    {"Titol", K::CentredLabel, nullptr, {120, 120, 4455, 495}, kTitleFont, 0x0000C0, kNone,
     TextId::AboutBuiltTitle},
    {"Descr", K::WrappedLabel, nullptr, {105, 780, 4935, 615}, kDescriptionFont, kNone, kNone,
     TextId::AboutBuiltDescription},
    {"Im", K::Picture, nullptr, {135, 1470, 1815, 1695}, {}, kNone, kNone, {}, -1, false, -1,
     TextId::SpokenAboutPicture},
    {"PNom", K::SunkenPanel, nullptr, {kPanelLeftTwips, 1680, 2415, 1095}, kInherited, kNone,
     kBackColour, {}, -1, false, -1, TextId::SpokenAboutYear},
    {"EtAny", K::PlainLabel, "PNom", {1440, 240, 615, 195}, kInherited, 0x004000, kNone,
     TextId::AboutBuiltYear},
    // Made after the title so it stays on top where the two overlap.
    {"EtVers", K::PlainLabel, nullptr, {4560, 240, 465, 195}, kInherited, 0x800000, kNone,
     TextId::AboutBuiltVersion},
    {"BtOk", K::Button, nullptr, {2040, 3120, 1095, 375}, kInherited, kNone, kNone,
     TextId::AboutOkButton, -1, false, -1, TextId::SpokenClose},
};
// clang-format on

// Reads by content as well as by name: "SKVO.ICO" may hold any picture format.
QPixmap ReadPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return {};
    }
    QImageReader reader(path);
    QImage image = reader.read();
    // The second try uses a new reader, since the first has already worked on the file, and
    // ignores the name's extension. If it fails too, the null image becomes a null pixmap, which
    // ShowAbout takes as no picture.
    if (image.isNull()) {
        QImageReader byContent(path);
        byContent.setDecideFormatFromContent(true);
        image = byContent.read();
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QString AboutPicturePath() {
    return QStringLiteral("Ims") + QDir::separator() + QStringLiteral("SKVO.ICO");
}

Fabout::Fabout(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    // Closing destroys the object, so it must be created with new; a QPointer to it then becomes
    // null.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::SetUpFixedWindow(*this, kWindow);
    setWindowTitle(ui::TextFor(TextId::AboutBuiltCaption, interface_));
    ui::BuildControls(this, kControls, ui::ControlFactory{});
    // The names must match those in kControls, and the lookup can only follow BuildControls.
    Titol = ui::FindControl<QLabel>(this, "Titol");
    Descr = ui::FindControl<QLabel>(this, "Descr");
    Im = ui::FindControl<QLabel>(this, "Im");
    PNom = ui::FindControl<QFrame>(this, "PNom");
    EtAny = ui::FindControl<QLabel>(this, "EtAny");
    EtVers = ui::FindControl<QLabel>(this, "EtVers");
    BtOk = ui::FindControl<QPushButton>(this, "BtOk");

    // Stretches the picture to the label's size without keeping its proportions.
    Im->setScaledContents(true);
    BtOk->setAutoDefault(true);
    BtOk->setFocus();
    connect(BtOk, &QPushButton::clicked, this, &Fabout::close);

    // Done only here, so showing an open window again leaves it where the user put it.
    ui::CentreWindow(*this);
}

void Fabout::ShowAbout(languages::Language language, const QString& description,
                       const QString& picturePath, const QString& version, const QString& year,
                       languages::Language shown) {
    language_ = language;
    interface_ = shown;
    description_ = description;
    version_ = version;
    year_ = year;
    picturePath_ = picturePath;
    ApplyTexts();

    const QPixmap picture = ReadPicture(picturePath_);
    // Both branches set the picture and the panel's place, because a reused window may still show
    // the result of an earlier call. Only x changes: a panel 161 wide in a window 346 wide goes to
    // (346 - 161) / 2 = 92.
    if (picture.isNull()) {
        Im->clear();
        PNom->move((width() - PNom->width()) / 2, PNom->y());
    } else {
        Im->setPixmap(picture);
        PNom->move(ui::PixelsFromTwips(kPanelLeftTwips), PNom->y());
    }

    show();
    // show() does nothing for a window already visible; these two calls bring it out from behind
    // others.
    raise();
    activateWindow();
}

// Leaves language_, the picture and the window's visibility as they are.
void Fabout::SetInterfaceLanguage(languages::Language shown, const QString& description) {
    interface_ = shown;
    description_ = description;
    ApplyTexts();
}

// Only the title's prefix follows the program's language, while the interface is Spanish;
// the rest shows the interface language.
void Fabout::ApplyTexts() {
    const languages::Language prefix =
        interface_ == languages::Language::Spanish ? language_ : interface_;
    // Serves both the window title and EtVers. The parts are joined with nothing between them, so
    // any blank has to come from the texts themselves.
    const QString versionText = ui::TextFor(TextId::AboutVersionPrefix, interface_) + version_;
    const QString title = ui::TextFor(TextId::ProgramName, interface_);
    setWindowTitle(ui::TextFor(TextId::AboutPrefix, prefix) + title + versionText);

    // Comes before the setText calls: the table has captions for these four labels too, and
    // running it later would overwrite the values given to ShowAbout.
    ui::ApplyCaptions(this, kControls, interface_);
    Titol->setText(title);
    Descr->setText(description_);
    EtVers->setText(versionText);
    EtAny->setText(year_);
}

void Fabout::closeEvent(QCloseEvent* event) {
    // Emitted before the base class handles the event, so the window still exists while directly
    // connected slots run.
    emit Closed();
    QWidget::closeEvent(event);
}

Fabout* ShowAbout(QPointer<Fabout>& window, QWidget* parent, languages::Language language,
                  const QString& description, const QString& picturePath, const QString& version,
                  const QString& year, languages::Language shown) {
    // Null before the first use and again once the window has been destroyed. parent matters only
    // when a window is built; on reuse it is ignored.
    if (window.isNull()) {
        window = new Fabout(parent);
    }
    window->ShowAbout(language, description, picturePath, version, year, shown);
    return window.data();
}

}  // namespace kavo::about
