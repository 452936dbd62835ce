#include "kavo/tools/ToolsMenu.h"

#include <QAction>
#include <QString>

#include "kavo/languages/Catalogue.h"
#include "kavo/ui/ControlTable.h"

namespace kavo::tools {

bool BuildToolsMenu(ToolsTable& table, const ToolEntries& entries, platform::MessageBoxes& boxes,
                    QWidget* parent, const std::filesystem::path& file,
                    languages::Language language) {
    if (!LoadTools(table, file)) {
        return false;
    }
    for (std::size_t i = 1; i <= table.count(); ++i) {
        QAction* entry = i <= entries.size() ? entries[i - 1] : nullptr;
        if (entry == nullptr) {
            // The menu belongs to the main window and shows its language.
            boxes.inform(parent, ui::TextFor(languages::TextId::ToolsMenuFull, language),
                         ui::TextFor(languages::TextId::ProgramName, language));
            return false;
        }
        // "&" would be taken as a shortcut mark; the title is shown as the user typed it.
        entry->setText(QString::fromStdString(table.entry(i).title).replace("&", "&&"));
        entry->setVisible(true);
    }
    for (std::size_t i = table.count() + 1; i <= entries.size(); ++i) {
        if (entries[i - 1] != nullptr) {
            entries[i - 1]->setVisible(false);
        }
    }
    return true;
}

}  // namespace kavo::tools
