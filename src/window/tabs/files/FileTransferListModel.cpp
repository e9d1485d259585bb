#include "window/tabs/files/FileTransferListModel.h"
#include "platform/linux/PhoneText.h"

#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"
#include "window/tabs/files/TransferProgress.h"

#include <cstring>

void FileTransferListModel::follow(HistoryStore& store) {
  subscription_ = store.fileTransfers.subscribe([this](const std::vector<FileTransferRecord>& records) { replaceRows(records); });
}

bool FileTransferListModel::differs(const FileTransferRecord& before, const FileTransferRecord& after) const {
  // Compared as bits, so that a progress that is not a number is not a change every time.
  return std::memcmp(&before.progress, &after.progress, sizeof(double)) != 0 || before.isCompleted != after.isCompleted ||
         before.failed != after.failed || before.url != after.url || before.fileName != after.fileName || before.fileSize != after.fileSize;
}

// A transfer reports progress for every chunk, hundreds of times a second: more than a screen shows.
bool FileTransferListModel::frequent(const FileTransferRecord& before, const FileTransferRecord& after) const {
  return !before.isCompleted && !after.isCompleted && before.failed == after.failed && before.url == after.url && before.fileName == after.fileName &&
         before.fileSize == after.fileSize;
}

QVariant FileTransferListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const FileTransferRecord& record = rows()[static_cast<std::size_t>(index.row())];
  const auto finished = [&] {
    const auto* formats = platform::services().formats;
    const QString bullet = QStringLiteral(" \u2022 ");
    QString line = record.failed       ? QStringLiteral("Failed")
                   : record.isOutgoing ? QStringLiteral("Sent")
                                       : QStringLiteral("Received");
    if (formats != nullptr) {
      line += bullet + QString::fromStdString(formats->fileByteCount(record.fileSize)) + bullet +
              QString::fromStdString(formats->shortTime(platform::secondsSince1970(record.date)));
    }
    return line;
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return phoneText(record.fileName) + QStringLiteral(", ") +
             (record.isCompleted || record.failed ? finished() : transferProgress::percentText(record.progress));
    case fileNameRole: return phoneText(record.fileName);
    case outgoingRole: return record.isOutgoing;
    case completedRole: return record.isCompleted;
    case barFractionRole: return transferProgress::barFraction(record.progress);
    case percentRole: return transferProgress::percentText(record.progress);
    case finishedRole: return finished();
    case hasFileRole: return record.url.has_value();
    case failedRole: return record.failed;
    default: return {};
  }
}
