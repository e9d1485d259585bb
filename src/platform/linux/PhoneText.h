#pragma once

#include <QString>

#include <string_view>

// The QString shown, and given to assistive tools and notification servers, for a text the phone sent
// as UTF-8. Screen readers (over AT-SPI) and notification servers get texts as D-Bus strings, which end
// at U+0000, and fonts draw it as an empty box: each NUL becomes U+2400 SYMBOL FOR NULL, which is drawn
// and named. Only what is shown changes; copying a text or sending it back to the phone keeps its bytes.
QString phoneText(std::string_view utf8);
