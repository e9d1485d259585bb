#include "window/tabs/RowListAccessible.h"

#include "window/tabs/RowItemAccessible.h"

#include <QAbstractItemModel>
#include <QListView>

RowListAccessible::RowListAccessible(QListView* list) : QAccessibleWidget(list, QAccessible::List) {}

RowListAccessible::~RowListAccessible() {
  for (const QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
}

QListView* RowListAccessible::list() const { return static_cast<QListView*>(widget()); }

int RowListAccessible::childCount() const {
  const QAbstractItemModel* model = list()->model();
  return model != nullptr ? model->rowCount() : 0;
}

QAccessibleInterface* RowListAccessible::child(int index) const {
  const int count = childCount();
  if (index < 0 || index >= count) return nullptr;
  // Rows that went away take their items with them; new rows get theirs on first asking.
  while (static_cast<int>(items_.size()) > count) {
    QAccessible::deleteAccessibleInterface(items_.back());
    items_.pop_back();
  }
  while (static_cast<int>(items_.size()) <= index) {
    items_.push_back(QAccessible::registerAccessibleInterface(new RowItemAccessible(list(), static_cast<int>(items_.size()))));
  }
  return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
}

int RowListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  for (std::size_t i = 0; i < items_.size() && static_cast<int>(i) < childCount(); ++i) {
    if (items_[i] == id) return static_cast<int>(i);
  }
  return -1;
}

QAccessibleInterface* RowListAccessible::focusChild() const {
  for (int i = 0; i < childCount(); ++i) {
    if (QAccessibleInterface* focused = child(i)->focusChild()) return focused;
  }
  return nullptr;
}
