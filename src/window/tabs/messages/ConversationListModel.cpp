#include "window/tabs/messages/ConversationListModel.h"
#include "platform/linux/PhoneText.h"

#include "window/SettingsView.h"

namespace {

// A one-line preview never shows more than this many characters, whatever the pane's width.
constexpr qsizetype previewLength = 256;

// The start of a body with its runs of white space made single spaces, long enough to fill the row:
// a body of megabytes is never converted or measured whole to show one line of it.
QString preview(const std::string& body) {
  for (std::size_t bytes = 4 * previewLength;; bytes *= 4) {
    if (bytes >= body.size()) return phoneText(body).simplified();
    std::size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    QString start = phoneText(std::string_view(body).substr(0, cut)).simplified();
    if (start.size() >= previewLength) return start.left(previewLength);
  }
}

}  // namespace

ConversationListModel::ConversationListModel(SettingsView& view, QObject* parent)
    : QAbstractListModel(parent), view_(view) {
  connect(&view_, &SettingsView::phoneSmsLogChanged, this, &ConversationListModel::reset);
  connect(&view_, &SettingsView::phoneCallLogChanged, this, &ConversationListModel::reset);
  connect(&view_, &SettingsView::contactQueryChanged, this, &ConversationListModel::reset);
  connect(&view_, &SettingsView::looksNumericChanged, this, &ConversationListModel::reset);
  connect(&view_, &SettingsView::activeRecipientChanged, this, [this] {
    if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1), {HighlightedRole});
  });
}

void ConversationListModel::reset() {
  beginResetModel();
  endResetModel();
}

bool ConversationListModel::showsNewMessageRow() const {
  return !view_.contactQuery().empty() && view_.looksNumeric();
}

int ConversationListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(view_.filteredConversations().size()) + (showsNewMessageRow() ? 1 : 0);
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const bool newRow = showsNewMessageRow();
  if (newRow && index.row() == 0) {
    const QString query = QString::fromStdString(view_.contactQuery());
    switch (role) {
      case KindRole: return newMessage;
      case AddressRole: return query;
      case Qt::DisplayRole:
      case Qt::AccessibleTextRole: return QStringLiteral("New message to ") + query;
      default: return {};
    }
  }
  const Conversation& conversation = *view_.filteredConversations()[static_cast<std::size_t>(index.row() - (newRow ? 1 : 0))];
  const SmsRecord* last = conversation.lastMessage();
  switch (role) {
    case KindRole: return RowKind::conversation;
    case NameRole: return phoneText(view_.contactName(conversation.displayAddress, conversation.contactName));
    case DateRole: return last ? QString::fromStdString(SettingsView::formatRelativeDate(last->date)) : QString();
    case PreviewRole: return last ? preview(last->body) : QString();
    case InitialsRole: return phoneText(view_.avatarInitials(conversation.displayAddress));
    case AddressRole: return phoneText(conversation.displayAddress);
    case HighlightedRole: return view_.activeRecipient() == conversation.displayAddress;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return data(index, NameRole).toString() + QStringLiteral(", ") + data(index, DateRole).toString() +
             QStringLiteral(", ") + data(index, PreviewRole).toString();
    default: return {};
  }
}

void ConversationListModel::activate(const QModelIndex& index) {
  if (!index.isValid()) return;
  if (index.data(KindRole).toInt() == newMessage) {
    // The query exactly as typed, spaces kept.
    view_.setActiveRecipient(view_.contactQuery());
    view_.setContactQuery({});
  } else {
    view_.setActiveRecipient(index.data(AddressRole).toString().toStdString());
  }
}
