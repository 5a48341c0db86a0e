// The chart commands of the "Графики" menu: "Печать" (print preview), "Редактировать" (chart
// editor), "Экспорт" and "Импорт" of the chart file, the CSV, BDF+ and epoch exports, the night
// report in PDF, and a chart file or CSV dropped onto the window. Each asks for its file, runs the
// command with progress for long work, and shows what happened in the status bar and the status
// list; a failed import leaves the chart exactly as it was. A save, an export and a print take the
// chart as it stood when they began, and a load puts the file in its place: samples that arrive
// meanwhile wait and are appended behind it when the command ends.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "base/qt/status_reporter.h"
#include "chart/chart.h"
#include "chartfile/chart_file_result.h"
#include "chartfile/qt/night_report_dialog.h"
#include "link/log_store.h"

class QAction;
class QMenu;
class QMimeData;
class QWidget;

namespace kalven6 {

class ChartFileMenu : public QObject {
  Q_OBJECT
 public:
  // The file a command asks for.
  enum class Ask { Export, Import, ExportCsv, ExportBdf, ExportEpochs };
  // The path the operator chose (empty: cancelled). By default a file dialog showing the files
  // of its type, offering suggestedName() for a save, with no title of its own for "Экспорт" and
  // "Импорт"; the save dialogs ask before replacing the file they were given. A saved name
  // without an extension gets its type's (".tee", ".csv", ".bdf").
  using PathAsker = std::function<QString(Ask ask)>;
  // Whether `path`, an existing file the chosen name became by taking its extension, may be
  // replaced.
  using ReplaceAsker = std::function<bool(const QString& path)>;
  // What to do with a chart that holds data when a capture or a chart file is to take its place;
  // `unsaved`: it changed since it was last saved or loaded.
  enum class HeldChart { Save, Replace, Cancel };
  using HeldChartAsker = std::function<HeldChart(bool unsaved)>;
  // The night report's file and REM threshold (none: cancelled). By default NightReportDialog,
  // offering a name of the recording's start in the folder of the last report.
  using ReportAsker = std::function<std::optional<NightReportRequest>()>;
  // Why the chart file commands must wait now (empty: they need not).
  using BusyCheck = std::function<QString()>;

  // The window's items of the menu; the CSV, BDF+ and epoch exports and the night report are
  // added after "Экспорт".
  struct Items {
    QAction* print;
    QAction* edit;
    QAction* exportChart;
    QAction* importChart;
    const QAction* stacked = nullptr;  // "Панели": checked, "Печать" prints the stacked panes
  };

  // Works on `chart`; reports go to `report` (status bar) and the status log of `logs`. Files
  // dropped onto `window` are imported.
  ChartFileMenu(Chart& chart, StationLogs& logs, QMenu* menu, Items items, StatusReporter report,
                BusyCheck busy, QWidget* window);

  void setPathAsker(PathAsker ask) { askPath_ = std::move(ask); }
  void setReplaceAsker(ReplaceAsker ask) { askReplace_ = std::move(ask); }
  void setHeldChartAsker(HeldChartAsker ask) { askHeld_ = std::move(ask); }
  void setReportAsker(ReportAsker ask) { askReport_ = std::move(ask); }

  // Whether the chart may give way to a capture or a chart file: it is empty, or the operator
  // chose to replace it (saving it first when asked to, and only if that save succeeded).
  bool mayReplaceChart();
  // The chart's points changed since it was last saved as a chart file or loaded.
  bool unsaved() const { return chart_.store().dataRevision() != savedRevision_; }

  // The commands behind the items once the file is chosen; true when they succeeded.
  bool exportChart(const QString& path);
  bool exportCsv(const QString& path);
  bool exportBdf(const QString& path);
  // The night's 30-second epochs as CSV, with the night review's inactivity thresholds.
  bool exportEpochs(const QString& path);
  // The night report of the chart as it is now, with the night review's settings (inactivity
  // thresholds, position names).
  bool exportNightReport(const NightReportRequest& request);
  // A name ending ".csv" is read as CSV, any other as a chart file.
  bool importChart(const QString& path);

  // What the last command said in the status bar (its fault when it failed).
  const QString& lastMessage() const { return lastMessage_; }

  // The file name a save offers: the recording's start and the type's extension.
  QString suggestedName(Ask ask) const;

  // The one chart file or CSV in a drag, if that is what it carries.
  static QString DroppedFile(const QMimeData* mime);

 signals:
  // After a good import, with the number of series the file carried.
  void imported(int seriesCount);
  // The chart's points or looks changed (import, editor): repaint and show the list again.
  void chartChanged();
  // The chart is now that of the file at `path`: it was loaded from it or saved into it.
  void fileChanged(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The path a save writes: the one chosen with its type's extension (empty: cancelled, or
  // the file that name became exists and may not be replaced).
  QString askSavePath(Ask ask);
  void askAndExport();
  void askAndImport();
  void askAndReport();
  bool run(const QString& what, const std::function<ChartFileResult(const ProgressFn&)>& command,
           bool importing);
  bool refusedWhileBusy();
  void nameSource(const QString& path);
  void print();
  void edit();

  Chart& chart_;
  StationLogs& logs_;
  StatusReporter report_;
  BusyCheck busy_;
  const QAction* stacked_;
  QWidget* window_;
  PathAsker askPath_;
  ReplaceAsker askReplace_;
  HeldChartAsker askHeld_;
  ReportAsker askReport_;
  uint64_t savedRevision_ = 0;
  QDate recordingDate_;  // BDF+ start date of an imported chart that does not know its own
  QString source_;       // the chart file last loaded or saved, named in the report
  QString lastMessage_;
};

}  // namespace kalven6
