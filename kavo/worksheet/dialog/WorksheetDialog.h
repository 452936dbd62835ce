// Archivo > "Hoja de problemas...": the worksheet's options as fields, a picture of the first
// page that follows them, and the files written in small steps from a timer, with a progress
// bar, so the program's windows keep answering while a large set is drawn.
#pragma once

#include <QDialog>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavo/languages/Language.h"
#include "kavo/worksheet/Sheet.h"
#include "kavo/worksheet/SheetTexts.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace kavo::worksheet {

class SheetFiles;

class WorksheetDialog final : public QDialog {
    Q_OBJECT

  public:
    // The dialog speaks language, which is also the sheet's first choice; seed is the first
    // seed it offers.
    WorksheetDialog(languages::Language language, std::uint64_t seed, QWidget* parent = nullptr);
    ~WorksheetDialog() override;

    // True while files are being written.
    bool Working() const { return files_ != nullptr; }
    // Every caption and spoken name in the language at once, and a field's refusal on show said
    // again in it; the sheet's own language stays as chosen.
    void SetInterfaceLanguage(languages::Language language);

  signals:
    // The files are in place; one line a file, "Hoja guardada en FILE".
    void Written(const QStringList& lines);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Build();
    // Writes every caption in the dialog's language, and the names refusals and a screen
    // reader give the fields, which come from the captions.
    void ApplyTexts();
    // Shows the caption id in the dialog's language through set, now and on a switch.
    void Caption(SheetTextId id, std::function<void(const QString&)> set);
    QLabel* RowLabel(SheetTextId id);
    // The fields as the command line's words; for the preview the outputs are left out.
    std::vector<std::string> Words(bool preview) const;
    // Parses the fields; on a refusal shows the line and puts the focus on the field.
    std::optional<SheetOptions> ReadOptions(bool preview);
    void ShowError(const std::string& error);
    // Marks the field a refusal names (and says the refusal to a screen reader), or unmarks.
    void MarkRefused(QWidget* field, const QString& refusal);
    void ShowStatus(const QString& text);
    void UpdatePreview();
    void NewSeed();
    void Make();
    void Step();
    void Stop();
    void ChooseFile(QLineEdit* field, const QString& filter);
    QString Text(SheetTextId id) const;

    languages::Language language_;
    std::uint64_t nextSeed_;

    QSpinBox* count_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QPushButton* newSeed_ = nullptr;
    std::vector<QCheckBox*> cases_;
    QLineEdit* masses_ = nullptr;
    QLineEdit* angles_ = nullptr;
    QCheckBox* movingOnly_ = nullptr;
    QCheckBox* motion_ = nullptr;
    QLineEdit* times_ = nullptr;
    QLineEdit* velocities_ = nullptr;
    QCheckBox* friction_ = nullptr;
    QLineEdit* muKinetic_ = nullptr;
    QLineEdit* muStatic_ = nullptr;
    QLineEdit* title_ = nullptr;
    QComboBox* paper_ = nullptr;
    QComboBox* sheetLanguage_ = nullptr;
    QComboBox* gravity_ = nullptr;
    QComboBox* decimal_ = nullptr;
    QSpinBox* versions_ = nullptr;
    QLineEdit* sheetFile_ = nullptr;
    QLineEdit* keyFile_ = nullptr;
    QLineEdit* moodleFile_ = nullptr;
    QLineEdit* csvFile_ = nullptr;
    QLabel* preview_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* make_ = nullptr;
    QPushButton* stop_ = nullptr;

    std::vector<std::pair<SheetTextId, std::function<void(const QString&)>>> captions_;
    std::vector<const QFormLayout*> forms_;
    bool errorShown_ = false;  // the status line holds a refusal of the fields
    // Each field with the name its caption gives it ("Masas (kg)"), for the refusals.
    std::vector<std::pair<QWidget*, QString>> fieldNames_;
    QPointer<QWidget> refused_;  // the field marked, with what it had before
    QPalette refusedPalette_;
    QString refusedDescription_;
    QTimer previewTimer_;
    QTimer workTimer_;
    std::vector<Sheet> sheets_;  // every version being written
    std::unique_ptr<SheetFiles> files_;
};

}  // namespace kavo::worksheet
