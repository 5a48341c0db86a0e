#include "shell/qt/language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace kalven6 {

namespace {

std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool InstallLanguage(const QString& code) {
  if (code != QStringLiteral("ru") && code != QStringLiteral("en")) return false;
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed.reset();
  if (code == QStringLiteral("ru")) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral(":/i18n/kalven6_en.qm"))) return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace kalven6
