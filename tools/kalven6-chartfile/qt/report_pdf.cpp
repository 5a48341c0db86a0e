/*
 * Computes the night's epochs once and hands the same set to the report's figures and to the
 * drawing. Both run while a local QGuiApplication, and for English its translator, are alive.
 */
#include "kalven6-chartfile/report_pdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QTranslator>
#include <filesystem>

#include "chart/store_epochs.h"
#include "chartfile/qt/night_report_pdf.h"

namespace kalven6 {

ChartFileResult WriteNightReportPdf(const SeriesStore& store, const InactivitySettings& rest,
                                    const NightReportOptions& options, const std::string& source,
                                    const std::string& path, const std::string& language) {
  // Set before the application below is constructed, because Qt picks its platform plugin then.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // QGuiApplication keeps references to argc and argv, so they must outlive it; static storage
  // does that, with the closing null that argv needs.
  static int argc = 1;
  static char name[] = "kalven6-chartfile";
  static char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  // The station's catalogue, as the window installs it for --language en.
  QTranslator english;
  if (language == "en") {
    if (!english.load(QStringLiteral(":/i18n/kalven6_en.qm")))
      return {false, "the English texts are missing from this build", path, 0};
    QCoreApplication::installTranslator(&english);
  }
  const NightEpochs epochs = EpochsOf(store, rest);
  const QString shown =
      QFile::decodeName(QByteArray::fromStdString(std::filesystem::path(source).filename()));
  return ExportNightReportPdf(MakeNightReport(store, epochs, options), epochs, shown, path);
}

}  // namespace kalven6
