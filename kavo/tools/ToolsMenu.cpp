#include "kavo/tools/ToolsMenu.h"

#include <QAction>
#include <QString>

#include <cerrno>
#include <string>

#include "kavo/languages/Catalogue.h"
#include "kavo/languages/FailureReason.h"
#include "kavo/languages/Fill.h"
#include "kavo/ui/ControlTable.h"

namespace kavo::tools {

bool BuildToolsMenu(ToolsTable& table, const ToolEntries& entries, platform::MessageBoxes& boxes,
                    QWidget* parent, const std::filesystem::path& file,
                    languages::Language language) {
    int readError = 0;
    LoadTools(table, file, readError);
    // A missing file is the usual case of a user without tools; anything else unreadable
    // (a FIFO, a device, a file far too large) is said, and the menu shows no tools.
    if (readError != 0 && readError != ENOENT) {
        for (QAction* entry : entries) {
            if (entry != nullptr) {
                entry->setVisible(false);
            }
        }
        const std::string message =
            languages::Fill(languages::Text(languages::TextId::ToolsFileUnreadable, language),
                            {file.string(), languages::FailureReason(readError, language)});
        boxes.Inform(parent, QString::fromStdString(message),
                     ui::TextFor(languages::TextId::ProgramName, language));
        return false;
    }
    if (readError != 0) {
        return false;
    }
    for (std::size_t i = 1; i <= table.Count(); ++i) {
        QAction* entry = i <= entries.size() ? entries[i - 1] : nullptr;
        if (entry == nullptr) {
            // The menu belongs to the main window and shows its language.
            boxes.Inform(parent, ui::TextFor(languages::TextId::ToolsMenuFull, language),
                         ui::TextFor(languages::TextId::ProgramName, language));
            return false;
        }
        // "&" would be taken as a shortcut mark; the title is shown as the user typed it.
        entry->setText(QString::fromStdString(table.Entry(i).title).replace("&", "&&"));
        entry->setVisible(true);
    }
    for (std::size_t i = table.Count() + 1; i <= entries.size(); ++i) {
        if (entries[i - 1] != nullptr) {
            entries[i - 1]->setVisible(false);
        }
    }
    return true;
}

}  // namespace kavo::tools
