#pragma once

#include <QString>

#include <string_view>

// The QString the window shows and gives to assistive tools for a text the phone sent, as UTF-8.
// A screen reader gets texts over AT-SPI, whose D-Bus strings end at U+0000, and fonts draw it as an
// empty box: each NUL becomes U+2400 SYMBOL FOR NULL, which is drawn and named. Only what is shown
// changes; copying a text or sending it back to the phone keeps its bytes.
QString phoneText(std::string_view utf8);
