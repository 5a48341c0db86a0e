#include "kalven6-chartfile/report_pdf.h"

#include <QFile>
#include <QGuiApplication>
#include <filesystem>

#include "chart/store_epochs.h"
#include "chartfile/qt/night_report_pdf.h"

namespace kalven6 {

ChartFileResult WriteNightReportPdf(const SeriesStore& store, const InactivitySettings& rest,
                                    const NightReportOptions& options, const std::string& source,
                                    const std::string& path) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  static int argc = 1;
  static char name[] = "kalven6-chartfile";
  static char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  const NightEpochs epochs = EpochsOf(store, rest);
  const QString shown =
      QFile::decodeName(QByteArray::fromStdString(std::filesystem::path(source).filename()));
  return ExportNightReportPdf(MakeNightReport(store, epochs, options), epochs, shown, path);
}

}  // namespace kalven6
