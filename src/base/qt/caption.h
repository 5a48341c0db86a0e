// The window side of the core's fixed captions (base/caption.h): each shown through the running
// translation, the numbers and inner captions of a CaptionText put back in place, a CaptionMessage
// part by part.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "base/caption.h"

namespace kalven6 {

inline QString Caption(const char* caption) {
  return QCoreApplication::translate("Caption", caption);
}

inline QString Caption(const CaptionText& text) {
  QString shown = Caption(text.caption);
  for (const std::string& arg : text.args) shown = shown.arg(QString::fromStdString(arg));
  for (const CaptionText& inner : text.captions) shown = shown.arg(Caption(inner));
  return shown;
}

inline QString Caption(const CaptionMessage& message) {
  QString shown;
  for (const CaptionText& part : message.parts) shown += Caption(part);
  return shown;
}

}  // namespace kalven6
