// The folders visited in one showing of the browser, with a position for back and forward.
#pragma once

#include <QString>
#include <QStringList>

namespace kavo::browser {

class FolderHistory {
  public:
    // capacity >= 1; when it is reached, recording drops the oldest entry.
    explicit FolderHistory(int capacity);

    // One entry, the folder shown when the window opened.
    void Reset(const QString& first);
    // A folder reached other than by back or forward: it follows the current entry and
    // every entry after the current one is dropped.
    void Record(const QString& folder);

    bool CanGoBack() const { return position_ > 0; }
    bool CanGoForward() const { return position_ < entries_.size() - 1; }
    // The entry back or forward would go to; only valid when that step is possible.
    const QString& Previous() const { return entries_.at(position_ - 1); }
    const QString& Next() const { return entries_.at(position_ + 1); }
    void StepBack();
    void StepForward();

    const QStringList& Entries() const { return entries_; }
    qsizetype Position() const { return position_; }

  private:
    qsizetype capacity_;
    QStringList entries_;
    qsizetype position_ = 0;
};

}  // namespace kavo::browser
