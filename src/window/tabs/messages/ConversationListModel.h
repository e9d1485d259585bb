#pragma once

#include <QAbstractListModel>

class SettingsView;

// The conversation list: the new-message row first while the To field holds a number, then one row
// per filtered conversation. Every change of the logs or the query is a reset; a change of the open
// thread only repaints the highlight.
class ConversationListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    KindRole = Qt::UserRole + 1,  // RowKind
    NameRole,
    DateRole,
    PreviewRole,
    InitialsRole,
    AddressRole,
    HighlightedRole,
  };
  enum RowKind { newMessage, conversation };

  explicit ConversationListModel(SettingsView& view, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // What a click on the row does: opens its thread.
  void activate(const QModelIndex& index);

 private:
  bool showsNewMessageRow() const;
  void reset();

  SettingsView& view_;
};
