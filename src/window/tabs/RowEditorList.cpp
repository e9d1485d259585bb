#include "window/tabs/RowEditorList.h"

#include "window/tabs/RowListAccessible.h"

RowEditorList::RowEditorList(QWidget* parent) : QListView(parent) {
  // Before anything could ask for this list's interface, which is then kept.
  installRowListAccessibility();
}
