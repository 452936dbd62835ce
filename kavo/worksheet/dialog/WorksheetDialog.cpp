/*
 * Shows the worksheet's settings in a window, previews the first page and writes the files without
 * blocking the window for long. The fields are turned into command line words by Words and read
 * back by ParseCommandLine, so the dialog and the command line share one set of rules. An edit
 * restarts previewTimer_, which leads to UpdatePreview; Make opens the files, and workTimer_ then
 * calls Step until they are committed or Stop drops them. Each visible text is registered through
 * Caption and set by ApplyTexts, at the start and at a change of language. ShowError and
 * ShowStatus share errorShown_ and refused_, so a marked field and the status line go together.
 */
#include "kavo/worksheet/dialog/WorksheetDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/LanguageSetting.h"
#include "kavo/ui/Accessibility.h"
#include "kavo/ui/Controls.h"
#include "kavo/worksheet/SheetDocument.h"
#include "kavo/worksheet/SheetFiles.h"
#include "kavo/worksheet/SheetRandom.h"
#include "kavo/worksheet/SheetTexts.h"

namespace kavo::worksheet {

namespace {

using languages::Language;

// The preview shows the first page this wide, in pixels.
constexpr int kPreviewWidth = 300;
// A step of the writing takes this long at most before the window answers again.
constexpr qint64 kStepBudgetMs = 25;
// The seeds the dialog proposes are reduced to 0..999999, short enough to read and type again.
constexpr std::uint64_t kSeeds = 1000000;

// The order is shared with kCaseCaptions and cases_: Build and Words match the three by index.
constexpr std::array<const char*, 4> kCases{"11", "10", "01", "00"};
constexpr std::array<SheetTextId, 4> kCaseCaptions{
    SheetTextId::DialogCase11, SheetTextId::DialogCase10, SheetTextId::DialogCase01,
    SheetTextId::DialogCase00};

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// A file name as the system spells it.
std::string FileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// The same min:max:step form the fields are typed in: from 10 to 80 in steps of 10 is "10:80:10".
QString RangeText(const DecimalRange& r) {
    return QString::fromStdString(DecimalText(r.min) + ":" + DecimalText(r.max) + ":" +
                                  DecimalText(r.step));
}

// A sheet's refusal is in the sheet's language; the window says it in its own.
std::string RefusalInWindowLanguage(SheetOptions options, const std::string& refusal,
                                    Language window) {
    // With equal languages the refusal already fits, and the second MakeSheet is saved.
    if (options.language == window) {
        return refusal;
    }
    // Nothing but the language changes, and on a copy, so the second attempt should meet the same
    // refusal. If it yields a sheet after all, there is no new message and the first one is kept.
    options.language = window;
    const SheetResult again = MakeSheet(options);
    return again.sheet ? refusal : again.error;
}

}  // namespace

// Build must run before seed_ is used, and the timers are set up before the event loop can fire
// them. The first preview is made directly, so the window does not open with an empty page.
WorksheetDialog::WorksheetDialog(Language language, std::uint64_t seed, QWidget* parent)
    : QDialog(parent), language_(language), nextSeed_(seed) {
    setObjectName(QStringLiteral("WorksheetDialog"));
    // The lists speak their row's name, not their entry (see kavo::ui::SettingBox).
    ui::InstallAccessibleFactory();
    // Registered before Build, whose last step, ApplyTexts, sets the title along with the other
    // captions.
    Caption(SheetTextId::DialogTitle, [this](const QString& text) { setWindowTitle(text); });
    Build();
    // The field shows the reduced seed, while nextSeed_ keeps all its bits for NewSeed.
    seed_->setText(QString::number(seed % kSeeds));

    // Each change starts the 200 ms again, so a number typed quickly gives one preview after its
    // last digit instead of one for each key.
    previewTimer_.setSingleShot(true);
    previewTimer_.setInterval(200);
    connect(&previewTimer_, &QTimer::timeout, this, &WorksheetDialog::UpdatePreview);
    // An interval of 0 fires whenever the event loop has dealt with what was waiting, so clicks
    // and repaints come in between the steps.
    workTimer_.setInterval(0);
    connect(&workTimer_, &QTimer::timeout, this, &WorksheetDialog::Step);
    UpdatePreview();
}

// Defined here, where SheetFiles.h is included: destroying files_ needs the complete type.
WorksheetDialog::~WorksheetDialog() = default;

QString WorksheetDialog::Text(SheetTextId id) const {
    const std::string_view text = SheetText(id, language_);
    // The size is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Changes the window's texts only; the language chosen for the sheet stays as the user left it.
void WorksheetDialog::SetInterfaceLanguage(Language language) {
    if (language == language_) {
        return;
    }
    language_ = language;
    // Needs the new language_, which Text reads, and must come before a refusal is shown again,
    // since ShowError takes the field's name from the fieldNames_ rebuilt here.
    ApplyTexts();
    // A field's refusal is found again in the new language; any other line stays as it is.
    if (errorShown_ && refused_ != nullptr) {
        UpdatePreview();
    }
}

// The setter is stored, not run, so the text appears at the next ApplyTexts. Setters hold plain
// pointers to their widgets, which must therefore live as long as the dialog.
void WorksheetDialog::Caption(SheetTextId id, std::function<void(const QString&)> set) {
    captions_.emplace_back(id, std::move(set));
}

QLabel* WorksheetDialog::RowLabel(SheetTextId id) {
    auto* label = new QLabel;
    Caption(id, [label](const QString& text) { label->setText(text); });
    return label;
}

// Creates the widgets once, group by group, with their starting values. Changes are connected
// after those values are set, so that filling the fields does not ask for previews, and the
// captions are filled in at the very end.
void WorksheetDialog::Build() {
    const SheetOptions defaults;
    // Hands the widget back with its own type, so that it can be created, named and stored in one
    // expression.
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    // Starting a timer that already runs begins its wait again; this is what gathers several quick
    // changes into one preview.
    const auto later = [this] { previewTimer_.start(); };
    const auto titled = [this](SheetTextId id) {
        auto* box = new QGroupBox;
        Caption(id, [box](const QString& text) { box->setTitle(text); });
        return box;
    };
    const auto captioned = [this](auto* widget, SheetTextId id) {
        Caption(id, [widget](const QString& text) { widget->setText(text); });
        return widget;
    };

    // Problems.
    auto* problems = titled(SheetTextId::DialogProblems);
    auto* problemsForm = new QFormLayout(problems);
    count_ = named(new QSpinBox, "count");
    count_->setRange(1, kMaxProblems);
    count_->setValue(defaults.count);
    problemsForm->addRow(RowLabel(SheetTextId::DialogCount), count_);
    seed_ = named(new QLineEdit, "seed");
    newSeed_ = named(captioned(new QPushButton, SheetTextId::DialogNewSeed), "newSeed");
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(seed_);
    seedRow->addWidget(newSeed_);
    problemsForm->addRow(RowLabel(SheetTextId::DialogSeed), seedRow);
    auto* casesColumn = new QVBoxLayout;
    for (std::size_t i = 0; i < kCases.size(); ++i) {
        auto* box = new QCheckBox;
        // The code is copied into the setter and put before the translated text, so the box shows
        // the same code in every language.
        Caption(kCaseCaptions[i],
                [box, code = QString::fromLatin1(kCases[i])](const QString& text) {
                    box->setText(code + QLatin1Char(' ') + text);
                });
        box->setObjectName(QStringLiteral("case") + QString::fromLatin1(kCases[i]));
        // Set before toggled is connected, so these starting ticks do not reach the preview timer.
        box->setChecked(true);
        casesColumn->addWidget(box);
        cases_.push_back(box);
        connect(box, &QCheckBox::toggled, this, later);
    }
    problemsForm->addRow(RowLabel(SheetTextId::DialogCases), casesColumn);
    masses_ = named(new QLineEdit(RangeText(defaults.masses)), "masses");
    problemsForm->addRow(RowLabel(SheetTextId::DialogMasses), masses_);
    angles_ = named(new QLineEdit(QStringLiteral("10:80:10")), "angles");
    problemsForm->addRow(RowLabel(SheetTextId::DialogAngles), angles_);
    movingOnly_ = named(captioned(new QCheckBox, SheetTextId::DialogMovingOnly), "movingOnly");
    problemsForm->addRow(movingOnly_);
    motion_ = named(captioned(new QCheckBox, SheetTextId::DialogMotion), "motion");
    problemsForm->addRow(motion_);
    times_ = named(new QLineEdit(RangeText(defaults.times)), "times");
    problemsForm->addRow(RowLabel(SheetTextId::DialogTimes), times_);
    velocities_ = named(new QLineEdit(RangeText(defaults.initialVelocities)), "velocities");
    problemsForm->addRow(RowLabel(SheetTextId::DialogVelocities), velocities_);
    // The signal fires on a change, not for the starting state, so the fields are disabled by hand
    // to match the unticked box. They keep their text while disabled, and Words leaves it out.
    times_->setEnabled(false);
    velocities_->setEnabled(false);
    connect(motion_, &QCheckBox::toggled, times_, &QWidget::setEnabled);
    connect(motion_, &QCheckBox::toggled, velocities_, &QWidget::setEnabled);
    friction_ = named(captioned(new QCheckBox, SheetTextId::DialogFriction), "friction");
    problemsForm->addRow(friction_);
    muKinetic_ = named(new QLineEdit(QStringLiteral("0.1:0.5:0.1")), "muKinetic");
    problemsForm->addRow(RowLabel(SheetTextId::DialogMuKinetic), muKinetic_);
    muStatic_ = named(new QLineEdit(QStringLiteral("0.2:0.8:0.1")), "muStatic");
    problemsForm->addRow(RowLabel(SheetTextId::DialogMuStatic), muStatic_);
    for (QLineEdit* field : {muKinetic_, muStatic_}) {
        field->setEnabled(false);
        connect(friction_, &QCheckBox::toggled, field, &QWidget::setEnabled);
    }

    // The sheet.
    auto* sheet = titled(SheetTextId::DialogSheet);
    auto* sheetForm = new QFormLayout(sheet);
    title_ = named(new QLineEdit, "title");
    // The default title is a placeholder only: title_ itself stays empty, and Words then passes no
    // --title.
    Caption(SheetTextId::DefaultTitle,
            [this](const QString& text) { title_->setPlaceholderText(text); });
    sheetForm->addRow(RowLabel(SheetTextId::DialogTitleText), title_);
    paper_ = named(new ui::SettingBox, "paper");
    // The data, not the visible text, goes into --paper. The caption below refers to the letter
    // entry by its position, so it must stay at index 1.
    paper_->addItem(QStringLiteral("A4"), QStringLiteral("a4"));
    paper_->addItem(QString(), QStringLiteral("letter"));
    Caption(SheetTextId::DialogPaperLetter,
            [this](const QString& text) { paper_->setItemText(1, text); });
    sheetForm->addRow(RowLabel(SheetTextId::DialogPaper), paper_);
    sheetLanguage_ = named(new ui::SettingBox, "language");
    // Each language is listed under its name in that same language, so these entries need no
    // caption to change with the window.
    for (const auto& [language, name] :
         {std::pair{Language::Spanish, languages::TextId::SpanishEntry},
          std::pair{Language::Catalan, languages::TextId::CatalanEntry},
          std::pair{Language::English, languages::TextId::EnglishEntry}}) {
        const std::string_view code = languages::LanguageCode(language);
        sheetLanguage_->addItem(
            QString::fromUtf8(languages::Text(name, language)),
            QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    }
    // The sheet starts in the window's language; afterwards the two are independent.
    sheetLanguage_->setCurrentIndex(
        sheetLanguage_->findData(QString::fromLatin1(languages::LanguageCode(language_))));
    sheetForm->addRow(RowLabel(SheetTextId::DialogLanguage), sheetLanguage_);
    gravity_ = named(new ui::SettingBox, "gravity");
    for (const char* g : {"9.8", "9.81", "10"}) {
        gravity_->addItem(QString::fromLatin1(g), QString::fromLatin1(g));
    }
    // The default is found by its spelling, so DecimalText must give exactly one of the entries
    // above: findData answers -1 to anything else, and the box would have no choice made.
    gravity_->setCurrentIndex(
        gravity_->findData(QString::fromStdString(DecimalText(defaults.gravity))));
    sheetForm->addRow(RowLabel(SheetTextId::DialogGravity), gravity_);
    decimal_ = named(new ui::SettingBox, "decimal");
    const std::array<std::pair<SheetTextId, const char*>, 3> marks{
        {{SheetTextId::DialogDecimalByLanguage, ""},
         {SheetTextId::DialogDecimalComma, "comma"},
         {SheetTextId::DialogDecimalPoint, "point"}}};
    // The entries are added without text, and each caption fills in its own by the position i it
    // copied. The entries must therefore keep their order.
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        decimal_->addItem(QString(),
                          QString::fromLatin1(marks[static_cast<std::size_t>(i)].second));
        Caption(marks[static_cast<std::size_t>(i)].first,
                [this, i](const QString& text) { decimal_->setItemText(i, text); });
    }
    sheetForm->addRow(RowLabel(SheetTextId::DialogDecimal), decimal_);
    versions_ = named(new QSpinBox, "versions");
    versions_->setRange(1, kMaxVersions);
    versions_->setValue(defaults.versions);
    sheetForm->addRow(RowLabel(SheetTextId::DialogVersions), versions_);

    // The files.
    auto* files = titled(SheetTextId::DialogFiles);
    auto* filesForm = new QFormLayout(files);
    // Makes one row of field and browse button. The button's handler copies the field's pointer
    // and the filter, since the local ones are gone by the time it is clicked.
    const auto fileRow = [&](SheetTextId label, const char* name, const QString& filter) {
        auto* field = named(new QLineEdit, name);
        auto* browse = captioned(new QPushButton, SheetTextId::DialogBrowse);
        browse->setObjectName(QString::fromLatin1(name) + QStringLiteral("Browse"));
        connect(browse, &QPushButton::clicked, this,
                [this, field, filter] { ChooseFile(field, filter); });
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(browse);
        filesForm->addRow(RowLabel(label), row);
        return field;
    };
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    sheetFile_ = fileRow(SheetTextId::DialogSheetFile, "sheetFile", pdf);
    keyFile_ = fileRow(SheetTextId::DialogKeyFile, "keyFile", pdf);
    moodleFile_ =
        fileRow(SheetTextId::DialogMoodleFile, "moodleFile", QStringLiteral("XML (*.xml)"));
    csvFile_ = fileRow(SheetTextId::DialogCsvFile, "csvFile", QStringLiteral("CSV (*.csv)"));

    // The preview, the progress and the buttons.
    auto* previewBox = titled(SheetTextId::DialogPreview);
    auto* previewColumn = new QVBoxLayout(previewBox);
    preview_ = named(new QLabel, "preview");
    // The shape of an A4 page: 300 · 842 / 595 is 424 in whole pixels. A letter page is less tall
    // for its width and is centred in the same frame.
    preview_->setFixedSize(kPreviewWidth, kPreviewWidth * 842 / 595);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setStyleSheet(QStringLiteral("background: white; border: 1px solid #999;"));
    previewColumn->addWidget(preview_);
    progress_ = named(new QProgressBar, "progress");
    // A range of one step at value 0 shows an empty bar; with 0 to 0, Qt would show a bar that is
    // busy without end.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    status_ = named(new QLabel, "status");
    status_->setWordWrap(true);
    make_ = named(captioned(new QPushButton, SheetTextId::DialogMake), "make");
    make_->setDefault(true);
    stop_ = named(captioned(new QPushButton, SheetTextId::DialogCancel), "stop");
    stop_->setEnabled(false);
    auto* close = named(captioned(new QPushButton, SheetTextId::DialogClose), "close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(make_);
    buttons->addWidget(stop_);
    buttons->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addWidget(problems);
    left->addWidget(sheet);
    left->addWidget(files);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(previewBox);
    // The widgets were created without a parent; the layout set on the dialog makes them its
    // children, and they are deleted with it.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(progress_);
    all->addWidget(status_);
    all->addLayout(buttons);

    // The file fields are not in this list: the preview does not read them, so a change there
    // needs no new page.
    for (QLineEdit* field :
         {seed_, masses_, angles_, times_, velocities_, muKinetic_, muStatic_, title_}) {
        connect(field, &QLineEdit::textChanged, this, later);
    }
    for (QSpinBox* box : {count_, versions_}) {
        connect(box, &QSpinBox::valueChanged, this, later);
    }
    for (QCheckBox* box : {movingOnly_, motion_, friction_}) {
        connect(box, &QCheckBox::toggled, this, later);
    }
    // The signal follows the index, so ApplyTexts can rename the entries without causing a
    // preview.
    for (QComboBox* box : {paper_, sheetLanguage_, gravity_, decimal_}) {
        connect(box, &QComboBox::currentIndexChanged, this, later);
    }
    connect(newSeed_, &QPushButton::clicked, this, &WorksheetDialog::NewSeed);
    connect(make_, &QPushButton::clicked, this, &WorksheetDialog::Make);
    connect(stop_, &QPushButton::clicked, this, &WorksheetDialog::Stop);
    // Goes through close and so through closeEvent, which stops any writing first.
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    forms_ = {problemsForm, sheetForm, filesForm};
    // A field of its own is named by its row's caption, as Qt names it from a label's text.
    for (const QFormLayout* form : forms_) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            auto* caption = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            // Rows that hold a layout (the seed, the cases and the files) have no single widget to
            // tie the label to; ApplyTexts names their parts instead.
            if (caption != nullptr && field != nullptr && field->widget() != nullptr) {
                caption->setBuddy(field->widget());
            }
        }
    }
    Caption(SheetTextId::DialogProgress,
            [this](const QString& text) { progress_->setAccessibleName(text); });
    // Last, because it runs the setters registered so far and reads forms_ to build fieldNames_.
    ApplyTexts();
}

// The captions go first: the names below are read from the labels' new texts.
void WorksheetDialog::ApplyTexts() {
    for (const auto& [id, set] : captions_) {
        set(Text(id));
    }
    // ShowError stops at the first entry for a field, so names left from the previous language
    // would win over the new ones.
    fieldNames_.clear();
    // For a screen reader: a box that shares its row with a button is named by the row's label
    // (Qt would take the frame's title), and the button says which box it serves. A refusal
    // names a field by its caption up to the format that follows it ("Masas (kg)").
    for (const QFormLayout* form : forms_) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (QLayoutItem* spanning = form->itemAt(row, QFormLayout::SpanningRole)) {
                // A check box across the whole row has no label; its own text is its name.
                if (auto* box = qobject_cast<QCheckBox*>(spanning->widget())) {
                    fieldNames_.emplace_back(box, box->text());
                }
                continue;
            }
            const auto* caption = label ? qobject_cast<const QLabel*>(label->widget()) : nullptr;
            if (caption == nullptr || field == nullptr) {
                continue;
            }
            QString name = caption->text().trimmed();
            // A caption such as "Masses (kg), min:max:step:" becomes the accessible name without
            // its last colon; cut at the first comma and space, it becomes the short name "Masses
            // (kg)".
            if (name.endsWith(QLatin1Char(':'))) {
                name.chop(1);
            }
            const QString shortName = name.section(QStringLiteral(", "), 0, 0);
            if (field->widget() != nullptr) {
                // A list is named by its row, as the main window's lists are; its entry is
                // its value.
                if (qobject_cast<ui::SettingBox*>(field->widget()) != nullptr) {
                    field->widget()->setAccessibleName(name);
                }
                fieldNames_.emplace_back(field->widget(), shortName);
                continue;
            }
            QLayout* parts = field->layout();
            // An item that is not a widget gives a null part, which the casts and the last test
            // let pass. The case boxes all get the row's short name, so a refusal of the cases can
            // be shown under any of them.
            for (int k = 0; parts != nullptr && k < parts->count(); ++k) {
                QWidget* part = parts->itemAt(k)->widget();
                if (qobject_cast<QLineEdit*>(part) != nullptr) {
                    part->setAccessibleName(name);
                } else if (qobject_cast<QPushButton*>(part) != nullptr) {
                    part->setAccessibleDescription(name);
                }
                if (part != nullptr && qobject_cast<QPushButton*>(part) == nullptr) {
                    fieldNames_.emplace_back(part, shortName);
                }
            }
        }
    }
}

// Writes the settings as the words of a command line. For the preview it leaves out the output
// files and the number of versions, and gives a fixed sheet name, so the page can be drawn before
// any file is chosen.
std::vector<std::string> WorksheetDialog::Words(bool preview) const {
    // A file name goes after "=", so one that begins with "--" is a name too, as it is on the
    // command line.
    std::vector<std::string> words{
        "--worksheet=" + (preview ? std::string("preview.pdf") : FileName(sheetFile_->text())),
        "--count", std::to_string(count_->value())};
    // A blank seed is left out, and ReadOptions then puts in the proposed one.
    if (!seed_->text().trimmed().isEmpty()) {
        words.insert(words.end(), {"--seed", Utf8(seed_->text().trimmed())});
    }
    // The ticked codes are joined by commas: the first and third boxes give "--cases=11,01". With
    // none ticked the option is still passed, with nothing after the "=", and the parser judges
    // it.
    std::string cases;
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        if (cases_[i]->isChecked()) {
            cases += (cases.empty() ? "" : ",") + std::string(kCases[i]);
        }
    }
    words.push_back("--cases=" + cases);
    words.push_back("--masses=" + Utf8(masses_->text().trimmed()));
    // Spaces are taken out everywhere, so "10, 20, 30" is passed as "10,20,30". text() returns a
    // copy, so the field itself keeps them.
    words.push_back("--angles=" + Utf8(angles_->text().remove(QLatin1Char(' '))));
    if (movingOnly_->isChecked()) {
        words.emplace_back("--moving-only");
    }
    // The times and speeds are passed only with the box ticked, so a mistake left in a disabled
    // field cannot cause a refusal. The friction fields below follow the same rule.
    if (motion_->isChecked()) {
        words.insert(words.end(), {"--motion", "--time=" + Utf8(times_->text().trimmed()),
                                   "--v0=" + Utf8(velocities_->text().trimmed())});
    }
    if (friction_->isChecked()) {
        words.insert(words.end(), {"--mu-k=" + Utf8(muKinetic_->text().trimmed()),
                                   "--mu-s=" + Utf8(muStatic_->text().trimmed())});
    }
    if (!preview) {
        for (const auto& [option, field] :
             {std::pair{"--key", keyFile_}, std::pair{"--moodle", moodleFile_},
              std::pair{"--csv", csvFile_}}) {
            if (!field->text().isEmpty()) {
                // File names go in the system's encoding through FileName, whereas the title and
                // the other typed texts go as UTF-8.
                words.push_back(std::string(option) + "=" + FileName(field->text()));
            }
        }
    }
    if (!title_->text().isEmpty()) {
        words.push_back("--title=" + Utf8(title_->text()));
    }
    words.push_back("--paper=" + Utf8(paper_->currentData().toString()));
    words.push_back("--lang=" + Utf8(sheetLanguage_->currentData().toString()));
    words.push_back("--g=" + Utf8(gravity_->currentData().toString()));
    const QString mark = decimal_->currentData().toString();
    if (!mark.isEmpty()) {
        words.push_back("--decimal=" + Utf8(mark));
    }
    if (!preview) {
        words.push_back("--versions=" + std::to_string(versions_->value()));
    }
    return words;
}

// An empty result means that the reason is already on the status line; callers just return.
std::optional<SheetOptions> WorksheetDialog::ReadOptions(bool preview) {
    // Caught before parsing, since the user has simply not chosen a file yet: the line asks for it
    // and the field takes the focus, but it is not marked as refused.
    if (!preview && sheetFile_->text().isEmpty()) {
        ShowStatus(Text(SheetTextId::DialogNoSheetFile));
        sheetFile_->setFocus();
        return std::nullopt;
    }
    const CommandLine line = ParseCommandLine(Words(preview));
    if (line.kind != CommandLine::Kind::Worksheet) {
        // The refusal in the window's language, whatever the sheet's: the last --lang counts.
        std::vector<std::string> words = Words(preview);
        words.push_back("--lang=" + std::string(languages::LanguageCode(language_)));
        const CommandLine again = ParseCommandLine(words);
        // If the second reading gives no message, the first is shown, even though it may be in
        // another language.
        ShowError(again.error.empty() ? line.error : again.error);
        return std::nullopt;
    }
    SheetOptions options = line.options;
    // A blank seed takes the value the dialog would propose. nextSeed_ changes only in NewSeed, so
    // the preview and the files made after it use the same seed.
    if (!options.seedGiven) {
        options.seed = nextSeed_ % kSeeds;
        options.seedGiven = true;
    }
    return options;
}

// The refusal names the option as the command line spells it; the line says the field's
// name in its place, and the field is marked and takes the focus.
void WorksheetDialog::ShowError(const std::string& error) {
    // A refusal "--masses: reason" splits into the option "--masses" and the rest ": reason",
    // which gives the line "Masses (kg): reason" if that is the field's short name. Without a
    // colon, the whole text counts as the option and the line stays as it came.
    const std::size_t colon = error.find(':');
    const std::string option = error.substr(0, colon);
    // An option that takes a field of its own belongs in this table; one that is missing is shown
    // by its reason alone, with no field marked. The cases have four boxes, and the first stands
    // for them all.
    const std::array<std::pair<const char*, QWidget*>, 14> fields{{{"--count", count_},
                                                                   {"--seed", seed_},
                                                                   {"--cases", cases_.front()},
                                                                   {"--masses", masses_},
                                                                   {"--angles", angles_},
                                                                   {"--moving-only", movingOnly_},
                                                                   {"--time", times_},
                                                                   {"--v0", velocities_},
                                                                   {"--mu-k", muKinetic_},
                                                                   {"--mu-s", muStatic_},
                                                                   {"--worksheet", sheetFile_},
                                                                   {"--key", keyFile_},
                                                                   {"--moodle", moodleFile_},
                                                                   {"--csv", csvFile_}}};
    QWidget* refused = nullptr;
    for (const auto& [name, field] : fields) {
        if (option == name) {
            refused = field;
        }
    }
    QString line = QString::fromStdString(error);
    if (refused != nullptr && colon != std::string::npos) {
        for (const auto& [field, name] : fieldNames_) {
            if (field == refused) {
                line = name + QString::fromStdString(error.substr(colon));
                break;
            }
        }
    } else if (option.starts_with("--") && colon != std::string::npos) {
        // A refusal of no field of its own: the reason alone.
        line = QString::fromStdString(error.substr(colon + 1)).trimmed();
        if (!line.isEmpty()) {
            line[0] = line[0].toUpper();
        }
    }
    // ShowStatus has to come first: it removes the mark of an earlier refusal and clears
    // errorShown_. Called after MarkRefused, it could wipe out the new mark.
    ShowStatus(line);
    errorShown_ = true;
    MarkRefused(refused, line);
    if (refused != nullptr) {
        refused->setFocus();
    }
}

// Keeps at most one field marked. Another field gives the earlier one its own look back, and a
// null field only clears the mark.
void WorksheetDialog::MarkRefused(QWidget* field, const QString& refusal) {
    if (refused_ != nullptr && refused_ != field) {
        refused_->setPalette(refusedPalette_);
        refused_->setAccessibleDescription(refusedDescription_);
        refused_ = nullptr;
    }
    if (field == nullptr) {
        return;
    }
    // The look is saved only when the field is not marked yet; saving it again would store the red
    // palette as the field's own, and the mark could not be removed.
    if (refused_ == nullptr) {
        refused_ = field;
        refusedPalette_ = field->palette();
        refusedDescription_ = field->accessibleDescription();
    }
    // A pale red box (a check box: its caption in dark red), readable in any contrast.
    QPalette marked = refusedPalette_;
    if (qobject_cast<QCheckBox*>(field) != nullptr) {
        marked.setColor(QPalette::WindowText, QColor(0xA0, 0x00, 0x00));
    } else {
        marked.setColor(QPalette::Base, QColor(0xFF, 0xD8, 0xD8));
        marked.setColor(QPalette::Text, QColor(0x00, 0x00, 0x00));
    }
    field->setPalette(marked);
    // The reason becomes the field's description too, so a screen reader can give it along with
    // the field.
    field->setAccessibleDescription(refusal);
}

void WorksheetDialog::ShowStatus(const QString& text) {
    status_->setText(text);
    // Any new line replaces a refusal, so the mark goes with it. ShowError sets errorShown_ again
    // after this call.
    if (errorShown_) {
        MarkRefused(nullptr, QString());
    }
    errorShown_ = false;
}

// Reads the fields, makes the sheet and draws its first page. When the settings are refused, the
// page drawn last stays in view.
void WorksheetDialog::UpdatePreview() {
    std::optional<SheetOptions> options = ReadOptions(true);
    if (!options) {
        return;
    }
    // The whole set, so the page's footer counts the pages the sheet will have.
    const SheetResult made = MakeSheet(*options);
    if (!made.sheet) {
        ShowError(RefusalInWindowLanguage(*options, made.error, language_));
        return;
    }
    // The fields are right again: the refusal they gave goes; any other line stays.
    if (errorShown_) {
        ShowStatus(QString());
    }
    const SheetDocument document(*made.sheet, SheetPart::SheetOnly);
    // Drawn in the screen's real pixels: at a ratio of 2 the page is made 600 pixels wide. Setting
    // the ratio on the image below brings it back to 300 on the window; without that it would
    // overflow the frame.
    const double scale = devicePixelRatioF() * kPreviewWidth / document.PageSize().width();
    QImage page = RenderPage(document, 0, scale);
    page.setDevicePixelRatio(devicePixelRatioF());
    preview_->setPixmap(QPixmap::fromImage(page));
}

// Each proposal is the first number drawn from a generator seeded with the one before, so a dialog
// opened with the same seed proposes the same series. Setting the field also starts a new preview.
void WorksheetDialog::NewSeed() {
    SheetRandom random(nextSeed_);
    nextSeed_ = random.Next();
    seed_->setText(QString::number(nextSeed_ % kSeeds));
}

void WorksheetDialog::ChooseFile(QLineEdit* field, const QString& filter) {
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), field->text(), filter);
    // A cancelled dialog returns an empty name, and the field keeps what it had. A chosen name is
    // only noted here; Make opens the file.
    if (!chosen.isEmpty()) {
        field->setText(chosen);
    }
}

// Checks the settings, solves all the versions at once and opens the files. The writing itself is
// left to Step, so this returns before anything is finished.
void WorksheetDialog::Make() {
    if (Working()) {
        return;
    }
    std::optional<SheetOptions> options = ReadOptions(false);
    if (!options) {
        return;
    }
    // The seed in use is written back, so a field left blank shows the number that makes the same
    // sheet again.
    seed_->setText(QString::number(options->seed));
    ShowStatus(Text(SheetTextId::ProgressSolving));
    SheetsResult made = MakeSheets(*options);
    if (made.sheets.empty()) {
        ShowError(RefusalInWindowLanguage(*options, made.error, language_));
        return;
    }
    // files_ is built on sheets_, so the sheets are put in place first; Step and Stop let go of
    // the two in the opposite order.
    sheets_ = std::move(made.sheets);
    // A device or FIFO could block the window or never end: refused at once.
    files_ = std::make_unique<SheetFiles>(
        sheets_, files::SafeFileOptions{files::OtherFileKinds::Refuse}, language_);
    std::string error;
    if (!files_->Open(error)) {
        files_.reset();
        ShowError(error);
        return;
    }
    progress_->setRange(0, files_->StepCount());
    progress_->setValue(0);
    // The two buttons change places for as long as the writing lasts; each way out, in Step and in
    // Stop, must change them back.
    make_->setEnabled(false);
    stop_->setEnabled(true);
    ShowStatus(QString::fromStdString(files_->Progress()));
    workTimer_.start();
}

void WorksheetDialog::Step() {
    // A tick that arrives when there is nothing to write just turns the timer off.
    if (!files_) {
        workTimer_.stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // The clock is read between steps, not within one: with steps of 10 ms, three run and the loop
    // ends at 30 ms.
    while (more && clock.elapsed() < kStepBudgetMs) {
        more = files_->Step();
    }
    progress_->setValue(files_->StepsDone());
    if (more) {
        ShowStatus(QString::fromStdString(files_->Progress()));
        return;
    }
    // Stopped before the commit, so no further tick follows the last step.
    workTimer_.stop();
    std::string error;
    const bool committed = files_->Commit(error);
    QStringList lines;
    // Must be read before files_ is reset. The lines are gathered even if the commit failed, but
    // they are shown and sent on only if it succeeded.
    for (const std::string& line : files_->WrittenLines()) {
        lines.push_back(QString::fromStdString(line));
    }
    files_.reset();
    sheets_.clear();
    // Restored before the outcome is looked at, so a failed commit also leaves the window ready
    // for another try.
    make_->setEnabled(true);
    stop_->setEnabled(false);
    if (!committed) {
        ShowError(error);
        return;
    }
    ShowStatus(QString::fromStdString(
        SheetText(SheetTextId::ProgressDone, language_, {Utf8(lines.join(QStringLiteral("; ")))})));
    // Sent last, with the files let go and the buttons restored, so a receiver finds the dialog at
    // rest.
    emit Written(lines);
}

void WorksheetDialog::Stop() {
    // Makes a call with nothing running harmless, which closeEvent relies on. It also keeps the
    // status line from claiming that something was stopped.
    if (!Working()) {
        return;
    }
    workTimer_.stop();
    files_.reset();  // the temporary files go with it
    sheets_.clear();
    progress_->setValue(0);
    make_->setEnabled(true);
    stop_->setEnabled(false);
    ShowStatus(Text(SheetTextId::ProgressStopped));
}

void WorksheetDialog::closeEvent(QCloseEvent* event) {
    // Before the window closes, so that no timer goes on writing behind a closed dialog.
    Stop();
    QDialog::closeEvent(event);
}

}  // namespace kavo::worksheet
