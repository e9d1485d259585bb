#include "window/tabs/clipboard/ClipboardListModel.h"

#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <algorithm>

void ClipboardListModel::follow(HistoryStore& store) {
  subscription_ = store.clipboardHistory.subscribe([this](const std::vector<ClipboardRecord>& records) {
    std::vector<ClipboardRow> next;
    next.reserve(records.size());
    for (const auto& record : records) {
      // A row already shown keeps its text start: a record never changes.
      const auto known = std::find_if(rows().begin(), rows().end(), [&](const ClipboardRow& row) { return row.id == record.id; });
      next.push_back(known != rows().end() ? *known : ClipboardRow{record.id, record.date, clipped::start(record.text(), shownLines)});
    }
    replaceRows(std::move(next));
  });
}

QVariant ClipboardListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ClipboardRow& row = rows()[static_cast<std::size_t>(index.row())];
  const auto date = [&] {
    const auto* formats = platform::services().formats;
    return formats != nullptr ? QString::fromStdString(formats->abbreviatedDateAndShortTime(platform::secondsSince1970(row.date))) : QString();
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row.text.text + QStringLiteral(", ") + date();
    case textRole: return row.text.text;
    case textCutRole: return row.text.cut;
    case dateRole: return date();
    default: return {};
  }
}
