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
    void reset(const QString& first);
    // A folder reached other than by back or forward: it follows the current entry and
    // every entry after the current one is dropped.
    void record(const QString& folder);

    bool canGoBack() const { return position_ > 0; }
    bool canGoForward() const { return position_ < entries_.size() - 1; }
    // The entry back or forward would go to; only valid when that step is possible.
    const QString& previous() const { return entries_.at(position_ - 1); }
    const QString& next() const { return entries_.at(position_ + 1); }
    void stepBack();
    void stepForward();

    const QStringList& entries() const { return entries_; }
    qsizetype position() const { return position_; }

  private:
    qsizetype capacity_;
    QStringList entries_;
    qsizetype position_ = 0;
};

}  // namespace kavo::browser
