#pragma once

#include <QAbstractListModel>

// The sidebar's eight rows in their fixed order, each with its title, symbol and tab number. Rows map
// to tabs by that number, never by their position.
class SidebarModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { TabRole = Qt::UserRole + 1, SymbolRole };

  explicit SidebarModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The row tagged with a tab number, or -1 when no row is.
  static int rowForTab(std::int64_t tab);
  static int tabForRow(int row);
};
