#include "window/tabs/messages/MessageListModel.h"
#include "platform/linux/PhoneText.h"

#include "window/SettingsView.h"

MessageListModel::MessageListModel(SettingsView& view, QObject* parent) : QAbstractListModel(parent), view_(view) {
  connect(&view_, &SettingsView::phoneSmsLogChanged, this, &MessageListModel::reset);
  connect(&view_, &SettingsView::activeRecipientChanged, this, &MessageListModel::reset);
  count_ = static_cast<int>(view_.activeMessages().size());
}

void MessageListModel::reset() {
  const int previous = count_;
  beginResetModel();
  count_ = static_cast<int>(view_.activeMessages().size());
  endResetModel();
  Q_EMIT messagesReplaced(previous, count_);
}

int MessageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

Qt::ItemFlags MessageListModel::flags(const QModelIndex& index) const {
  // Editable only so that a click opens the selectable text over the bubble.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
  const auto& messages = view_.activeMessages();
  if (!index.isValid() || index.row() >= count_ || static_cast<std::size_t>(index.row()) >= messages.size()) return {};
  const SmsRecord& message = messages[static_cast<std::size_t>(index.row())];
  switch (role) {
    case BodyRole:
    case Qt::EditRole: return phoneText(message.body);
    case TimeRole: return QString::fromStdString(SettingsView::formatDate(message.date));
    case SentRole: return message.type == 2;
    case DateRole: return message.date;
    case BodyLengthRole: return static_cast<qlonglong>(message.body.size());
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return (message.type == 2 ? QStringLiteral("Sent, ") : QStringLiteral("Received, ")) +
             phoneText(message.body) + QStringLiteral(", ") +
             QString::fromStdString(SettingsView::formatDate(message.date));
    default: return {};
  }
}
