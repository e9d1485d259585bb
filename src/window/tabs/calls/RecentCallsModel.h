#pragma once

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <vector>

class SettingsView;

// The recent-calls list: one row per entry of the window's call log, in log order, or while the log is
// empty the single row "No recent calls". Follows the view's call log (a new log resets the model).
// Names are derived once per log and only for the rows asked for; date texts afresh on every read,
// since the clock is one of their inputs. Main thread.
class RecentCallsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    numberRole = Qt::UserRole + 1,  // QString: the record's number unchanged
    dateTextRole,                   // QString: the relative date
    typeRole,                       // qint64: 3 missed, 2 outgoing, else incoming
    symbolRole,                     // QString: the type's symbol name
    isMissedRole,                   // bool: drawn in red
    isPlaceholderRole,              // bool: the "No recent calls" row
  };

  static constexpr const char* placeholderText = "No recent calls";

  explicit RecentCallsModel(SettingsView& view, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Every row's date text may have changed (a new day).
  void refreshDates();

 private:
  QString nameAt(std::size_t row) const;

  SettingsView& view_;
  mutable std::vector<std::optional<QString>> names_;
};
