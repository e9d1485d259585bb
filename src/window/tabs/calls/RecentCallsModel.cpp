#include "window/tabs/calls/RecentCallsModel.h"
#include "platform/linux/PhoneText.h"

#include "window/SettingsView.h"

namespace {

QString text(const std::string& utf8) { return phoneText(utf8); }

QString typeDescription(std::int64_t type) {
  if (type == 3) return QStringLiteral("Missed call");
  if (type == 2) return QStringLiteral("Outgoing call");
  return QStringLiteral("Incoming call");
}

}  // namespace

RecentCallsModel::RecentCallsModel(SettingsView& view, QObject* parent)
    : QAbstractListModel(parent), view_(view), names_(view.phoneCallLog().size()) {
  connect(&view_, &SettingsView::phoneCallLogChanged, this, [this] {
    beginResetModel();
    names_.assign(view_.phoneCallLog().size(), std::nullopt);
    endResetModel();
  });
}

int RecentCallsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const auto& log = view_.phoneCallLog();
  return log.empty() ? 1 : static_cast<int>(log.size());
}

Qt::ItemFlags RecentCallsModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (view_.phoneCallLog().empty()) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString RecentCallsModel::nameAt(std::size_t row) const {
  auto& name = names_[row];
  if (!name) {
    const CallRecord& record = view_.phoneCallLog()[row];
    name = text(view_.contactName(record.number, record.name));
  }
  return *name;
}

QVariant RecentCallsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0) return {};
  const auto& log = view_.phoneCallLog();
  if (log.empty()) {
    if (index.row() != 0) return {};
    switch (role) {
      case Qt::DisplayRole:
      case Qt::AccessibleTextRole: return QString::fromUtf8(placeholderText);
      case isPlaceholderRole: return true;
      default: return {};
    }
  }
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= log.size()) return {};
  const CallRecord& record = log[row];
  switch (role) {
    case Qt::DisplayRole: return nameAt(row);
    case numberRole: return text(record.number);
    case dateTextRole: return text(SettingsView::formatRelativeDate(record.date));
    case typeRole: return static_cast<qint64>(record.type);
    case symbolRole:
      return record.type == 2 ? QStringLiteral("phone.arrow.up.right") : QStringLiteral("phone.arrow.down.left");
    case isMissedRole: return record.type == 3;
    case isPlaceholderRole: return false;
    // A screen reader reads what the row shows, and the kind of call its symbol stands for.
    case Qt::AccessibleTextRole:
      return QStringLiteral("%1, %2, %3").arg(nameAt(row), text(record.number), text(SettingsView::formatRelativeDate(record.date)));
    case Qt::AccessibleDescriptionRole: return typeDescription(record.type);
    default: return {};
  }
}

void RecentCallsModel::refreshDates() {
  if (view_.phoneCallLog().empty()) return;
  Q_EMIT dataChanged(index(0), index(rowCount() - 1), {dateTextRole, Qt::AccessibleTextRole});
}
