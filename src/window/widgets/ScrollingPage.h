#pragma once

class QWidget;

// Makes `content` the whole of `page`, scrolling vertically when the window is too low for it, never
// sideways (the content follows the page's width).
void fillWithScrollingContent(QWidget& page, QWidget* content);
