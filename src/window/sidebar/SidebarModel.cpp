#include "window/sidebar/SidebarModel.h"

#include "window/widgets/Symbol.h"

#include <array>

namespace {

struct Row {
  const char* title;
  const char* symbol;
  int tab;
};

constexpr std::array<Row, 8> rows = {{
    {"Call", "phone", 4},
    {"SMS", "paperplane", 2},
    {"File Drop", "arrow.down.doc", 5},
    {"Notifications", "clock", 1},
    {"Remote", "command", 7},
    {"Clipboard", "doc.on.clipboard", 6},
    {"Settings", "gearshape", 0},
    {"Info", "info.circle", 3},
}};

}  // namespace

SidebarModel::SidebarModel(QObject* parent) : QAbstractListModel(parent) {}

int SidebarModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const Row& row = rows[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return QString::fromUtf8(row.title);
    case Qt::DecorationRole: return Symbol::icon(QString::fromUtf8(row.symbol));
    case TabRole: return row.tab;
    case SymbolRole: return QString::fromUtf8(row.symbol);
    default: return {};
  }
}

int SidebarModel::rowForTab(std::int64_t tab) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].tab == tab) return static_cast<int>(i);
  }
  return -1;
}

int SidebarModel::tabForRow(int row) {
  return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)].tab : -1;
}
