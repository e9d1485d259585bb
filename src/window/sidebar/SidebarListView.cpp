#include "window/sidebar/SidebarListView.h"

void SidebarListView::keyboardSearch(const QString&) {}
