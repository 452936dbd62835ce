/*
 * Runs one showing of the window at a time and hands its results to the caller.
 */
#include "kavo/browser/FileBrowser.h"

namespace kavo::browser {

FileBrowser::FileBrowser(platform::Desktop& desktop, platform::MessageBoxes& boxes)
    : desktop_(desktop), boxes_(boxes) {}

bool FileBrowser::ChooseFile(QString& folder, QString& file, QWidget* parent) {
    {
        BrowserStart start;
        start.language = language_;
        FCerc window(results_, desktop_, boxes_, start, parent);
        window.exec();
    }
    // results_ outlives the window, which is already destroyed when the values are copied out.
    folder = results_.chosenFolder;
    file = results_.chosenFileName;
    return !folder.isEmpty();
}

}  // namespace kavo::browser
