/*
 * Keeps a bounded list of folders and a position that stays on an existing entry.
 */
#include "kavo/browser/FolderHistory.h"

#include <algorithm>

namespace kavo::browser {

FolderHistory::FolderHistory(int capacity) : capacity_(std::max(capacity, 1)) {
    Reset({});
}

void FolderHistory::Reset(const QString& first) {
    entries_ = QStringList{first};
    position_ = 0;
}

void FolderHistory::Record(const QString& folder) {
    // With A, B, C and the position on A, recording D leaves A, D and puts the position on D.
    entries_.resize(position_ + 1);
    entries_.append(folder);
    if (entries_.size() > capacity_) {
        entries_.removeFirst();
    }
    position_ = entries_.size() - 1;
}

void FolderHistory::StepBack() {
    if (CanGoBack()) {
        --position_;
    }
}

void FolderHistory::StepForward() {
    if (CanGoForward()) {
        ++position_;
    }
}

}  // namespace kavo::browser
