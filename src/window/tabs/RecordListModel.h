#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// A list model over rows that carry an `id`, kept in step with a list the store republishes whole. The
// store only ever puts new records first, drops the oldest off the end, changes a record in place or
// empties the list; each of these reaches the views as row inserts, row removals and a data change of
// the changed rows, so a running transfer never resets the list, its scroll position or its selection.
// Any other reordering is a reset. A rapid series of changes to a row (a transfer's progress) reaches
// the views at most once a frame, while the row's data is current at once; any other change first tells
// the views what is still waiting, so they learn of every change in order.
//
// A list that the phone can flood (a notification or clipboard text each millisecond) shows its changes
// through showSoon: whatever arrives within a frame reaches the views as one batch of edits, so a flood
// costs the views one insert and one removal a frame however many records it brings. Main thread.
template <class Row>
class RecordListModel : public QAbstractListModel {
 public:
  explicit RecordListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {
    batch_.setSingleShot(true);
    QObject::connect(&batch_, &QTimer::timeout, this, [this] { showWaitingRows(); });
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  const std::vector<Row>& rows() const { return rows_; }

 protected:
  // Whether a row with the same id shows something else now.
  virtual bool differs(const Row& before, const Row& after) const = 0;
  // Whether a change of a row is one of a rapid series, which the views may learn of a frame later.
  virtual bool frequent(const Row&, const Row&) const { return false; }

  // The rows that `build` gives, shown at the end of this frame: at once when the views heard nothing
  // during the last frame, else when it is over. A later call before then replaces `build`, which runs
  // once, on the state of that moment.
  void showSoon(std::function<std::vector<Row>()> build) {
    waitingBuild_ = std::move(build);
    if (batch_.isActive()) return;
    const qint64 since = lastShown_.isValid() ? lastShown_.elapsed() : frameMilliseconds;
    batch_.start(static_cast<int>(std::max<qint64>(0, frameMilliseconds - since)));
  }

  // The same at once, the rows waiting for the frame included.
  void showNow(std::function<std::vector<Row>()> build) {
    waitingBuild_ = std::move(build);
    showWaitingRows();
  }

  void replaceRows(std::vector<Row> next) {
    if (rows_.empty() && next.empty()) return;
    if (applyAsEdits(next)) return;
    tellWaiting();
    if (rows_.empty()) {
      beginInsertRows(QModelIndex(), 0, static_cast<int>(next.size()) - 1);
      rows_ = std::move(next);
      endInsertRows();
    } else if (next.empty()) {
      beginRemoveRows(QModelIndex(), 0, static_cast<int>(rows_.size()) - 1);
      rows_.clear();
      endRemoveRows();
    } else {
      beginResetModel();
      rows_ = std::move(next);
      endResetModel();
    }
  }

 private:
  void showWaitingRows() {
    batch_.stop();
    if (!waitingBuild_) return;
    const auto build = std::move(waitingBuild_);
    waitingBuild_ = nullptr;
    lastShown_.start();
    replaceRows(build());
  }

  // New rows before the old first one, the old ones in their order, perhaps fewer at the end.
  bool applyAsEdits(std::vector<Row>& next) {
    if (rows_.empty() || next.empty()) return false;
    // None of the old rows left (a flood brought a whole list within a frame): all of them go.
    const auto first = std::find_if(next.begin(), next.end(), [&](const Row& row) { return row.id == rows_.front().id; });
    const auto added = static_cast<std::size_t>(first - next.begin());
    const std::size_t kept = next.size() - added;
    if (kept > rows_.size()) return false;
    for (std::size_t i = 0; i < kept; ++i) {
      if (!(next[added + i].id == rows_[i].id)) return false;
    }
    if (added > 0 || kept < rows_.size()) tellWaiting();
    if (kept < rows_.size()) {
      beginRemoveRows(QModelIndex(), static_cast<int>(kept), static_cast<int>(rows_.size()) - 1);
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
      endRemoveRows();
    }
    if (added > 0) {
      beginInsertRows(QModelIndex(), 0, static_cast<int>(added) - 1);
      rows_.insert(rows_.begin(), std::make_move_iterator(next.begin()), std::make_move_iterator(first));
      endInsertRows();
    }
    for (std::size_t i = added; i < next.size(); ++i) {
      if (!differs(rows_[i], next[i])) continue;
      const bool later = frequent(rows_[i], next[i]);
      rows_[i] = std::move(next[i]);
      if (later) {
        tellLater(rows_[i].id);
        continue;
      }
      tellWaiting();
      const QModelIndex changed = index(static_cast<int>(i));
      Q_EMIT dataChanged(changed, changed);
    }
    return true;
  }

  using Id = std::decay_t<decltype(std::declval<const Row&>().id)>;

  void tellLater(const Id& id) {
    if (std::find(waiting_.begin(), waiting_.end(), id) == waiting_.end()) waiting_.push_back(id);
    if (frameScheduled_) return;
    frameScheduled_ = true;
    QTimer::singleShot(frameMilliseconds, this, [this] {
      frameScheduled_ = false;
      tellWaiting();
    });
  }

  // The rows are found by id: rows may have moved since their change.
  void tellWaiting() {
    std::vector<Id> ids;
    ids.swap(waiting_);
    for (const Id& id : ids) {
      const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.id == id; });
      if (found == rows_.end()) continue;
      const QModelIndex changed = index(static_cast<int>(found - rows_.begin()));
      Q_EMIT dataChanged(changed, changed);
    }
  }

  static constexpr int frameMilliseconds = 16;
  std::vector<Row> rows_;
  std::vector<Id> waiting_;
  bool frameScheduled_ = false;
  QTimer batch_;
  QElapsedTimer lastShown_;
  std::function<std::vector<Row>()> waitingBuild_;
};
