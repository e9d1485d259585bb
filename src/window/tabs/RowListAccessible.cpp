#include "window/tabs/RowListAccessible.h"

#include "window/tabs/RowItemAccessible.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>

namespace {

// Asked for each class of an object from the most derived one up: every subclass of QListView that has
// no interface of its own lands here, ahead of Qt's, which is chosen by the same name.
QAccessibleInterface* rowListFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(QListView::staticMetaObject.className()) || !object->isWidgetType()) return nullptr;
  return new RowListAccessible(static_cast<QListView*>(object));
}

}  // namespace

void installRowListAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(rowListFactory);
    return true;
  }();
  static_cast<void>(installed);
}

RowListAccessible::RowListAccessible(QListView* list) : QAccessibleWidget(list, QAccessible::List) {}

RowListAccessible::~RowListAccessible() {
  for (const auto& [row, id] : items_) QAccessible::deleteAccessibleInterface(id);
}

QListView* RowListAccessible::list() const { return static_cast<QListView*>(widget()); }

int RowListAccessible::childCount() const {
  const QAbstractItemModel* model = list()->model();
  return model != nullptr ? model->rowCount(list()->rootIndex()) : 0;
}

QAccessibleInterface* RowListAccessible::child(int index) const {
  const int count = childCount();
  if (index < 0 || index >= count) return nullptr;
  // Rows that went away take their items with them; a row gets its item on first asking.
  while (!items_.empty() && items_.rbegin()->first >= count) {
    QAccessible::deleteAccessibleInterface(items_.rbegin()->second);
    items_.erase(std::prev(items_.end()));
  }
  auto found = items_.find(index);
  if (found == items_.end()) {
    found = items_.emplace(index, QAccessible::registerAccessibleInterface(new RowItemAccessible(list(), index))).first;
  }
  return QAccessible::accessibleInterface(found->second);
}

int RowListAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr) return -1;
  const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  for (const auto& [row, item] : items_) {
    if (item == id && row < childCount()) return row;
  }
  return -1;
}

QAccessibleInterface* RowListAccessible::focusChild() const {
  QListView* view = list();
  QWidget* focused = QApplication::focusWidget();
  // A control of a row editor: found through the row it sits in.
  if (focused != nullptr && focused != view && view->viewport()->isAncestorOf(focused)) {
    const QModelIndex at = view->indexAt(focused->mapTo(view->viewport(), focused->rect().center()));
    if (at.isValid()) {
      if (QAccessibleInterface* row = child(at.row())) return row->focusChild();
    }
    return nullptr;
  }
  if (view->hasFocus() && view->currentIndex().isValid()) return child(view->currentIndex().row());
  return nullptr;
}
