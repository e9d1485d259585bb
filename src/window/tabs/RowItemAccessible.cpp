#include "window/tabs/RowItemAccessible.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QWidget>

RowItemAccessible::RowItemAccessible(QListView* list, int row) : list_(list), row_(row) {}

QModelIndex RowItemAccessible::index() const {
  if (!list_ || list_->model() == nullptr) return {};
  return list_->model()->index(row_, list_->modelColumn(), list_->rootIndex());
}

QWidget* RowItemAccessible::editor() const {
  const QModelIndex at = index();
  return at.isValid() ? list_->indexWidget(at) : nullptr;
}

bool RowItemAccessible::showing(const QModelIndex& at) const {
  // A list on a hidden tab keeps its geometry, and a sidebar pushed shut is shown at no width: only
  // what of the viewport can be painted tells what anybody sees.
  return list_->isVisible() && list_->viewport()->visibleRegion().intersects(list_->visualRect(at));
}

bool RowItemAccessible::isValid() const { return index().isValid(); }

QWindow* RowItemAccessible::window() const {
  QAccessibleInterface* list = parent();
  return list != nullptr ? list->window() : nullptr;
}

QAccessibleInterface* RowItemAccessible::parent() const { return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr; }

int RowItemAccessible::childCount() const { return editor() != nullptr ? 1 : 0; }

QAccessibleInterface* RowItemAccessible::child(int index) const {
  QWidget* widget = editor();
  return index == 0 && widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

int RowItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
  QWidget* widget = editor();
  return widget != nullptr && child != nullptr && child->object() == widget ? 0 : -1;
}

QAccessibleInterface* RowItemAccessible::focusChild() const {
  QWidget* widget = editor();
  QWidget* focused = QApplication::focusWidget();
  if (widget == nullptr || focused == nullptr || !widget->isAncestorOf(focused)) return nullptr;
  return QAccessible::queryAccessibleInterface(focused);
}

QAccessibleInterface* RowItemAccessible::childAt(int x, int y) const {
  QAccessibleInterface* widget = child(0);
  return widget != nullptr && widget->rect().contains(x, y) ? widget : nullptr;
}

QString RowItemAccessible::text(QAccessible::Text t) const {
  const QModelIndex at = index();
  switch (t) {
    case QAccessible::Name: {
      const QString spoken = at.data(Qt::AccessibleTextRole).toString();
      return spoken.isEmpty() ? at.data(Qt::DisplayRole).toString() : spoken;
    }
    case QAccessible::Description: return at.data(Qt::AccessibleDescriptionRole).toString();
    default: return {};
  }
}

QRect RowItemAccessible::rect() const {
  const QModelIndex at = index();
  if (!at.isValid() || !showing(at)) return {};
  const QRect visual = list_->visualRect(at);
  return QRect(list_->viewport()->mapToGlobal(visual.topLeft()), visual.size());
}

QAccessible::State RowItemAccessible::state() const {
  QAccessible::State state;
  const QModelIndex at = index();
  if (!at.isValid()) {
    state.invalid = true;
    return state;
  }
  state.invisible = state.offscreen = !showing(at);
  state.focusable = true;
  state.focused = list_->hasFocus() && list_->currentIndex() == at;
  state.selectable = list_->selectionMode() != QAbstractItemView::NoSelection;
  state.selected = list_->selectionModel() != nullptr && list_->selectionModel()->isSelected(at);
  return state;
}
