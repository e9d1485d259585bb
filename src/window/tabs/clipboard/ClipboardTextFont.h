#pragma once

#include <QFont>

// The font of a clipboard row's text, for the label that shows it and the row that makes room for it.
QFont clipboardTextFont();
