#include "window/tabs/notifications/NotificationListModel.h"
#include "platform/linux/PhoneText.h"

#include "link/notifications/ReplyKey.h"
#include "state/HistoryStore.h"
#include "window/SettingsView.h"
#include "window/tabs/notifications/BadgeLetter.h"

NotificationListModel::NotificationListModel(SettingsView& view, QObject* parent)
    : RecordListModel<NotificationRow>(parent), view_(view), replyingTo_(view.replyingTo()) {
  QObject::connect(&view_, &SettingsView::replyingToChanged, this, [this] { replyingChanged(); });
  QObject::connect(&view_, &SettingsView::phoneCallLogChanged, this, [this] { showNow(currentRows()); });
}

void NotificationListModel::follow(const std::shared_ptr<HistoryStore>& store) {
  store_ = store;
  subscribing_ = true;
  subscription_ = store->items.subscribe([this](const std::vector<NotifPayload>& items) {
    // The store stores a value only after telling it: the rows are built from the list told here when
    // it is shown now, from the store when it is shown later.
    if (subscribing_ || items.empty()) {
      showNow([this, &items] { return rowsFor(items); });
    } else {
      showSoon(currentRows());
    }
  });
  subscribing_ = false;
}

std::function<std::vector<NotificationRow>()> NotificationListModel::currentRows() {
  if (store_.expired()) {
    std::vector<NotifPayload> shown;
    shown.reserve(rows().size());
    for (const auto& row : rows()) shown.push_back(row.payload);
    return [this, shown = std::move(shown)] { return rowsFor(shown); };
  }
  return [this] {
    const auto store = store_.lock();
    return store ? rowsFor(store->items.get()) : std::vector<NotificationRow>{};
  };
}

std::vector<NotificationRow> NotificationListModel::rowsFor(const std::vector<NotifPayload>& items) const {
  std::vector<NotificationRow> result;
  result.reserve(items.size());
  for (const auto& payload : items) {
    std::string title = payload.title.empty() ? std::string() : view_.contactName(payload.title, std::nullopt);
    result.push_back({payload.id, payload, std::move(title), clipped::start(payload.body, 2)});
  }
  return result;
}

std::string NotificationListModel::replyKeyAt(int row) const {
  return replyKey(rows()[static_cast<std::size_t>(row)].payload);
}

bool NotificationListModel::differs(const NotificationRow& before, const NotificationRow& after) const {
  return before.shownTitle != after.shownTitle;
}

void NotificationListModel::replyingChanged() {
  const std::optional<Uuid> before = replyingTo_;
  replyingTo_ = view_.replyingTo();
  for (int row = 0; row < rowCount(); ++row) {
    const Uuid& id = idAt(row);
    if ((before && *before == id) || (replyingTo_ && *replyingTo_ == id)) {
      const QModelIndex changed = index(row);
      Q_EMIT dataChanged(changed, changed, {replyingRole});
    }
  }
}

QVariant NotificationListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const NotificationRow& row = rows()[static_cast<std::size_t>(index.row())];
  const NotifPayload& payload = row.payload;
  const auto app = [&] {
    return payload.app.empty() ? QStringLiteral("Notification") : phoneText(payload.app);
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      // Everything the row shows, for a screen reader and for tests that read the window that way.
      QStringList parts{app(), QString::fromStdString(payload.formattedTime())};
      if (!row.shownTitle.empty()) parts.push_back(phoneText(row.shownTitle));
      if (!row.body.text.isEmpty()) parts.push_back(row.body.text);
      return parts.join(QStringLiteral(", "));
    }
    case badgeRole: return badgeLetter(payload.app, payload.title);
    case appRole: return app();
    case timeRole: return QString::fromStdString(payload.formattedTime());
    case titleRole: return phoneText(row.shownTitle);
    case bodyRole: return row.body.text;
    case bodyCutRole: return row.body.cut;
    case replyingRole: return replyingTo_.has_value() && *replyingTo_ == row.id;
    default: return {};
  }
}
