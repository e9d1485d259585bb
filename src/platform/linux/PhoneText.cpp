#include "platform/linux/PhoneText.h"

QString phoneText(std::string_view utf8) {
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  text.replace(QChar(u'\0'), QChar(u'\u2400'));
  return text;
}
