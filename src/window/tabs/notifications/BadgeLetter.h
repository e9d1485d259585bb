#pragma once

#include <QString>

#include <string>

// The letter on a notification's badge: the first user-perceived character of the app, else of the
// title, else "?", upper-cased with the full mapping ("ß" becomes "SS"); an emoji stays whole.
QString badgeLetter(const std::string& app, const std::string& title);
