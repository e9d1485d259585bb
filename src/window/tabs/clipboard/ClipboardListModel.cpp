#include "window/tabs/clipboard/ClipboardListModel.h"

#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/Services.h"
#include "state/HistoryStore.h"

#include <algorithm>

void ClipboardListModel::follow(const std::shared_ptr<HistoryStore>& store) {
  store_ = store;
  subscribing_ = true;
  subscription_ = store->clipboardHistory.subscribe([this](const std::vector<ClipboardRecord>& records) {
    // The store stores a value only after telling it: rows shown later are built from the store.
    if (subscribing_ || records.empty()) {
      showNow([this, &records] { return rowsFor(records); });
      return;
    }
    showSoon([this] {
      const auto followed = store_.lock();
      return followed ? rowsFor(followed->clipboardHistory.get()) : std::vector<ClipboardRow>{};
    });
  });
  subscribing_ = false;
}

std::vector<ClipboardRow> ClipboardListModel::rowsFor(const std::vector<ClipboardRecord>& records) const {
  std::vector<ClipboardRow> next;
  next.reserve(records.size());
  for (const auto& record : records) {
    // A row already shown keeps its text start: a record never changes.
    const auto known = std::find_if(rows().begin(), rows().end(), [&](const ClipboardRow& row) { return row.id == record.id; });
    next.push_back(known != rows().end() ? *known : ClipboardRow{record.id, record.date, clipped::start(record.text(), shownLines)});
  }
  return next;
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
