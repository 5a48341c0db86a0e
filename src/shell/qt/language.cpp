#include "shell/qt/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace kalven6 {

namespace {

std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Qt's own texts (the standard buttons "Cancel", "Yes", the file dialog) come in English; the
// Russian window takes them from Qt's Russian catalogue (Debian's qt6-translations-l10n). Without
// that package the station still runs, with those few texts in English.
bool LoadQtRussian(QTranslator& translator) {
  return translator.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace

bool InstallLanguage(const QString& code) {
  if (code != QStringLiteral("ru") && code != QStringLiteral("en")) return false;
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed.reset();
  auto translator = std::make_unique<QTranslator>();
  if (code == QStringLiteral("ru")) {
    if (!LoadQtRussian(*translator)) return true;
  } else if (!translator->load(QStringLiteral(":/i18n/kalven6_en.qm"))) {
    return false;
  }
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace kalven6
