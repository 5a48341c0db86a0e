/*
 * Wraps each PDF export in a short-lived Qt application, because painting text needs one. Both
 * exports pass their drawing as a callback to Painted, which sets up the platform and the
 * translation, runs it and returns its result. Qt allows one application object at a time, so
 * these calls must not overlap or run where one already exists.
 */
#include "kalven6-nights/study_pdfs.h"

#include <QFile>
#include <QGuiApplication>
#include <QTranslator>
#include <filesystem>
#include <functional>

#include "chart/store_epochs.h"
#include "chartfile/qt/night_report_pdf.h"
#include "chartfile/qt/study_pdf.h"

namespace kalven6 {

namespace {

// Runs `draw` in an offscreen GUI application speaking `language`.
ChartFileResult Painted(const std::string& path, const std::string& language,
                        const std::function<ChartFileResult()>& draw) {
  // The platform is chosen when the application is constructed, so this must come first.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // Qt keeps references to argc and argv for the application's lifetime and may alter them, hence
  // static, writable storage.
  static int argc = 1;
  static char name[] = "kalven6-nights";
  static char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  // The station's catalogue, as the window installs it for --language en.
  QTranslator english;
  if (language == "en") {
    if (!english.load(QStringLiteral(":/i18n/kalven6_en.qm")))
      return {false, CaptionMessage::Plain("the English texts are missing from this build"), path,
              0};
    QCoreApplication::installTranslator(&english);
  }
  return draw();
}

}  // namespace

ChartFileResult WriteStudyReportPdf(const SeriesStore& store, const NightSummaryOptions& options,
                                    const std::string& source, const std::string& path,
                                    const std::string& language) {
  // Capturing by reference is sound because Painted runs the callback before it returns.
  return Painted(path, language, [&] {
    NightReportOptions report;
    report.remThreshold = options.remThreshold;
    report.positionNames = options.positionNames;
    const NightEpochs epochs = EpochsOf(store, options.rest);
    // Only the file name is shown, without its folder, decoded from the file system's bytes.
    const QString shown =
        QFile::decodeName(QByteArray::fromStdString(std::filesystem::path(source).filename()));
    return ExportNightReportPdf(MakeNightReport(store, epochs, report), epochs, shown, path);
  });
}

ChartFileResult WriteStudyPdf(const StudySheet& sheet, const std::string& path,
                              const std::string& language) {
  return Painted(path, language, [&] { return ExportStudyPdf(sheet, path); });
}

}  // namespace kalven6
