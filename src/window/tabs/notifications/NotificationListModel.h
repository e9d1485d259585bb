#pragma once

#include "state/Cancellable.h"
#include "state/NotifPayload.h"
#include "window/tabs/ClippedText.h"
#include "window/tabs/RecordListModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HistoryStore;
class SettingsView;

// One row of the Notifications tab: the payload and the title line as the call log names it.
struct NotificationRow {
  Uuid id;
  NotifPayload payload;
  std::string shownTitle;
  clipped::Start body;  // enough of the body for its two lines
};

// The store's notifications, newest first, with what each row shows as roles. The title line follows
// the call log and the open reply field follows `replyingTo`: each change is a data change of the
// rows it touches. Main thread.
class NotificationListModel final : public RecordListModel<NotificationRow> {
 public:
  enum Role {
    badgeRole = Qt::UserRole + 1,  // QString
    appRole,                       // QString: the app, or "Notification"
    timeRole,                      // QString
    titleRole,                     // QString, empty for no title line
    bodyRole,                      // QString: the start of the body, enough for two lines
    bodyCutRole,                   // bool: more of the body follows
    replyingRole,                  // bool: the reply field is open on this row
  };

  NotificationListModel(SettingsView& view, QObject* parent = nullptr);

  // Follows this store's notifications from now on: the current ones at once, later changes once a
  // frame (an emptied list at once).
  void follow(const std::shared_ptr<HistoryStore>& store);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  const Uuid& idAt(int row) const { return rows()[static_cast<std::size_t>(row)].id; }
  // The key a reply to this row goes back under, byte for byte.
  std::string replyKeyAt(int row) const;

 protected:
  bool differs(const NotificationRow& before, const NotificationRow& after) const override;

 private:
  std::vector<NotificationRow> rowsFor(const std::vector<NotifPayload>& items) const;
  // The rows of the followed store's notifications as they are when it runs.
  std::function<std::vector<NotificationRow>()> currentRows();
  void replyingChanged();

  SettingsView& view_;
  std::weak_ptr<HistoryStore> store_;
  Cancellable subscription_;
  bool subscribing_ = false;  // the store tells the current value while being subscribed to
  std::optional<Uuid> replyingTo_;
};
