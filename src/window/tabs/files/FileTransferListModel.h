#pragma once

#include "state/Cancellable.h"
#include "state/FileTransferRecord.h"
#include "window/tabs/RecordListModel.h"

#include <filesystem>
#include <optional>

class HistoryStore;

// The store's file transfers, newest first, with what each row shows as roles. A progress report is
// a data change of its row, told to the views at most once a frame; completion is told at once. Main
// thread.
class FileTransferListModel final : public RecordListModel<FileTransferRecord> {
 public:
  enum Role {
    fileNameRole = Qt::UserRole + 1,  // QString
    outgoingRole,                     // bool
    completedRole,                    // bool
    barFractionRole,                  // double, 0 to 1
    percentRole,                      // QString
    finishedRole,                     // QString: "Sent • 1.5 MB • 10:42"
    hasFileRole,                      // bool: a local copy can be revealed
    failedRole,                       // bool: "Failed • 1.5 MB • 10:42" in finishedRole
  };

  using RecordListModel<FileTransferRecord>::RecordListModel;

  void follow(HistoryStore& store);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  const std::optional<std::filesystem::path>& fileAt(int row) const { return rows()[static_cast<std::size_t>(row)].url; }

 protected:
  bool differs(const FileTransferRecord& before, const FileTransferRecord& after) const override;
  bool frequent(const FileTransferRecord& before, const FileTransferRecord& after) const override;

 private:
  Cancellable subscription_;
};
