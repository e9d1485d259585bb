#pragma once

#include "state/Cancellable.h"
#include "state/Uuid.h"
#include "window/tabs/ClippedText.h"
#include "window/tabs/RecordListModel.h"

#include <chrono>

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

  void follow(HistoryStore& store);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  const Uuid& idAt(int row) const { return rows()[static_cast<std::size_t>(row)].id; }

 protected:
  bool differs(const ClipboardRow&, const ClipboardRow&) const override { return false; }  // records never change

 private:
  Cancellable subscription_;
};
