#include "window/tabs/clipboard/ClipboardTextFont.h"

#include "window/widgets/TextStyle.h"

QFont clipboardTextFont() { return textStyleFont(TextStyle::body); }
