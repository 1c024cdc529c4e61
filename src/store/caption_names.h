#pragma once

#include <QString>

namespace rtu {

// A caption as a name: without the colon it closes with ("主机群号：" is
// "主机群号").
inline QString captionName(const QString& caption) {
  QString name = caption;
  while (name.endsWith(u'：') || name.endsWith(u':')) name.chop(1);
  return name;
}

// A caption as a message names it: in quotation marks, without its colon.
inline QString quotedCaption(const QString& caption) {
  return QStringLiteral("“") + captionName(caption) + QStringLiteral("”");
}

}  // namespace rtu
