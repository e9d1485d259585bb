#pragma once

#include <QFont>

// The window's text styles, sized in logical pixels on the application font's family.
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

QFont textStyleFont(TextStyle style);
