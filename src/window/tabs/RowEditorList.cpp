#include "window/tabs/RowEditorList.h"

#include "window/tabs/RowListAccessible.h"

#include <QAccessible>

namespace {

QAccessibleInterface* rowListFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(RowEditorList::staticMetaObject.className())) return nullptr;
  return new RowListAccessible(static_cast<RowEditorList*>(object));
}

}  // namespace

RowEditorList::RowEditorList(QWidget* parent) : QListView(parent) {
  // Before anything could ask for this list's interface, which is then kept.
  static const bool installed = [] {
    QAccessible::installFactory(rowListFactory);
    return true;
  }();
  static_cast<void>(installed);
}
