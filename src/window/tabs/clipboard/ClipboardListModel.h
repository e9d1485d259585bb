#pragma once

#include "state/Cancellable.h"
#include "state/ClipboardRecord.h"
#include "state/Uuid.h"
#include "window/tabs/ClippedText.h"
#include "window/tabs/RecordListModel.h"

#include <chrono>
#include <memory>
#include <vector>

class HistoryStore;

// One row of the Clipboard tab: only as much of the text as its ten lines can show; the whole text
// stays in the store.
struct ClipboardRow {
  Uuid id;
  std::chrono::system_clock::time_point date;
  clipped::Start text;
};

// The store's clipboard history, newest first, with what each row shows as roles. Main thread.
class ClipboardListModel final : public RecordListModel<ClipboardRow> {
 public:
  enum Role {
    textRole = Qt::UserRole + 1,  // QString: the start of the text
    textCutRole,                  // bool: more of the text follows
    dateRole,                     // QString
  };
  static constexpr int shownLines = 10;

  using RecordListModel<ClipboardRow>::RecordListModel;

  // Follows this store's clipboard history from now on: the current texts at once, later changes once
  // a frame (an emptied list at once).
  void follow(const std::shared_ptr<HistoryStore>& store);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  const Uuid& idAt(int row) const { return rows()[static_cast<std::size_t>(row)].id; }

 protected:
  bool differs(const ClipboardRow&, const ClipboardRow&) const override { return false; }  // records never change

 private:
  std::vector<ClipboardRow> rowsFor(const std::vector<ClipboardRecord>& records) const;

  std::weak_ptr<HistoryStore> store_;
  Cancellable subscription_;
  bool subscribing_ = false;  // the store tells the current value while being subscribed to
};
