/*
 * Connects the menu actions and file drops to the chart's import, export, report and print
 * commands. A command first gets its path from a replaceable asker, then goes through run(), which
 * refuses while busy, holds back arriving samples, shows progress and reports the outcome;
 * printing takes its own hold and the editor opens directly. The saved revision ties the commands
 * together: a chart file save or an import sets it, and unsaved() compares it with the store
 * before the chart may be replaced. Imports also set the recording date that a later BDF+ export
 * can fall back on.
 */
#include "chartfile/qt/chart_file_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

#include "base/qt/caption.h"
#include "chart/night_review_settings.h"
#include "chart/qt/chart_editor.h"
#include "chart/qt/chart_print.h"
#include "chart/qt/night_review_store.h"
#include "chart/store_epochs.h"
#include "chartfile/chart_bdf.h"
#include "chartfile/chart_csv.h"
#include "chartfile/chart_file.h"
#include "chartfile/epoch_csv.h"
#include "chartfile/export_name.h"
#include "chartfile/night_report.h"
#include "chartfile/qt/night_report_pdf.h"

namespace kalven6 {

namespace {

// Progress arrives as a fraction and is scaled to these steps: 0.25 becomes step 250.
constexpr int kProgressSteps = 1000;
constexpr int kProgressShowAfterMs = 300;

// Encodes a Qt path into the bytes used for file names; ShownPath is the way back. Paths cross
// between QString and std::string through this pair, so names outside ASCII keep one consistent
// encoding.
std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString ShownPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

bool IsCsv(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
}

bool IsChartFile(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("tee"), Qt::CaseInsensitive) == 0;
}

// Import shares the chart file kind with Export. There is no default label, so a compiler that
// warns about unhandled enumerators can point at a newly added Ask.
ExportKind KindOf(ChartFileMenu::Ask ask) {
  using Ask = ChartFileMenu::Ask;
  switch (ask) {
    case Ask::ExportCsv:
      return ExportKind::Csv;
    case Ask::ExportBdf:
      return ExportKind::Bdf;
    case Ask::ExportEpochs:
      return ExportKind::Epochs;
    case Ask::Export:
    case Ask::Import:
      break;
  }
  return ExportKind::ChartFile;
}

QString AskWithDialog(QWidget* window, ChartFileMenu::Ask ask, const QString& suggested) {
  using Ask = ChartFileMenu::Ask;
  const bool save = ask != Ask::Import;
  QString caption;
  // The chart file filter is the starting value, and the tests below override it for the other
  // kinds. An Ask without a test of its own would therefore offer *.tee files.
  QString type = ChartFileMenu::tr("Файлы графика (*.tee)");
  if (ask == Ask::Import) type = ChartFileMenu::tr("Графики и CSV (*.tee *.csv)");
  if (ask == Ask::ExportCsv) caption = ChartFileMenu::tr("Экспорт CSV");
  if (ask == Ask::ExportBdf) caption = ChartFileMenu::tr("Экспорт BDF+");
  if (ask == Ask::ExportEpochs) caption = ChartFileMenu::tr("Экспорт эпох CSV");
  if (ask == Ask::ExportCsv || ask == Ask::ExportEpochs) type = ChartFileMenu::tr("CSV (*.csv)");
  if (ask == Ask::ExportBdf) type = ChartFileMenu::tr("BDF+ (*.bdf)");
  QFileDialog dialog(window, caption);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A name to be completed with its extension need not exist as typed.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({type, ChartFileMenu::tr("Все файлы (*)")});
  if (save) dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

bool AskReplace(QWidget* window, const QString& path) {
  return QMessageBox::question(window, QString(),
                               ChartFileMenu::tr("%1 уже существует.\nЗаменить его?").arg(path)) ==
         QMessageBox::Yes;
}

ChartFileMenu::HeldChart AskHeldChart(QWidget* window, bool unsaved) {
  using HeldChart = ChartFileMenu::HeldChart;
  QMessageBox box(QMessageBox::Question, ChartFileMenu::tr("Заменить график?"),
                  unsaved ? ChartFileMenu::tr("На графике есть несохранённые данные. Сначала "
                                              "сохранить их, заменить или оставить?")
                          : ChartFileMenu::tr("На графике есть данные. Заменить их?"),
                  QMessageBox::NoButton, window);
  // The save button exists only for unsaved data. It stays null otherwise, which is why the result
  // is tested for null before being compared with the clicked button.
  QAbstractButton* save =
      unsaved ? box.addButton(ChartFileMenu::tr("Сначала сохранить..."), QMessageBox::AcceptRole)
              : nullptr;
  QAbstractButton* replace =
      box.addButton(ChartFileMenu::tr("Заменить"), QMessageBox::DestructiveRole);
  // Cancel is the default button, so pressing Enter by reflex leaves the chart alone.
  box.setDefaultButton(box.addButton(QMessageBox::Cancel));
  box.exec();
  if (save && box.clickedButton() == save) return HeldChart::Save;
  return box.clickedButton() == replace ? HeldChart::Replace : HeldChart::Cancel;
}

CivilDate ToCivil(const QDate& d) {
  return {d.year(), d.month(), d.day()};
}

}  // namespace

// The actions in `items` must be non-null, except `stacked`, which print() checks. The window
// becomes this object's parent and also the object whose events it filters. The askers set here
// are defaults that the setters can replace; they run only when a command needs an answer, not
// during construction.
ChartFileMenu::ChartFileMenu(Chart& chart, StationLogs& logs, QMenu* menu, Items items,
                             StatusReporter report, BusyCheck busy, QWidget* window)
    : QObject(window),
      chart_(chart),
      logs_(logs),
      report_(std::move(report)),
      busy_(std::move(busy)),
      stacked_(items.stacked),
      window_(window),
      askPath_([this](Ask ask) { return AskWithDialog(window_, ask, suggestedName(ask)); }),
      askReplace_([window](const QString& path) { return AskReplace(window, path); }),
      askHeld_([window](bool unsaved) { return AskHeldChart(window, unsaved); }),
      askReport_([this] {
        return NightReportDialog::Ask(window_, QString::fromStdString(SuggestedExportName(
                                                   chart_.store(), ExportKind::NightReport)));
      }) {
  auto* csv = new QAction(tr("Экспорт CSV..."), menu);
  csv->setObjectName(QStringLiteral("ExportCsv1"));
  auto* bdf = new QAction(tr("Экспорт BDF+..."), menu);
  bdf->setObjectName(QStringLiteral("ExportBdf1"));
  auto* epochs = new QAction(tr("Экспорт эпох CSV..."), menu);
  epochs->setObjectName(QStringLiteral("ExportEpochs1"));
  auto* night = new QAction(tr("Отчёт за ночь..."), menu);
  night->setObjectName(QStringLiteral("NightReport1"));
  // The new actions go directly before the import action, in the order listed.
  menu->insertActions(items.importChart, {csv, bdf, epochs, night});
  for (QAction* a : {items.print, items.edit, items.exportChart, items.importChart})
    a->setEnabled(true);

  connect(items.print, &QAction::triggered, this, &ChartFileMenu::print);
  connect(items.edit, &QAction::triggered, this, &ChartFileMenu::edit);
  connect(items.exportChart, &QAction::triggered, this, &ChartFileMenu::askAndExport);
  connect(items.importChart, &QAction::triggered, this, &ChartFileMenu::askAndImport);
  connect(csv, &QAction::triggered, this, [this] {
    const QString path = askSavePath(Ask::ExportCsv);
    if (!path.isEmpty()) exportCsv(path);
  });
  connect(bdf, &QAction::triggered, this, [this] {
    const QString path = askSavePath(Ask::ExportBdf);
    if (!path.isEmpty()) exportBdf(path);
  });
  connect(epochs, &QAction::triggered, this, [this] {
    const QString path = askSavePath(Ask::ExportEpochs);
    if (!path.isEmpty()) exportEpochs(path);
  });

  connect(night, &QAction::triggered, this, &ChartFileMenu::askAndReport);

  // Without this the window would receive no drag or drop events for the filter to handle.
  window_->setAcceptDrops(true);
  window_->installEventFilter(this);
}

QString ChartFileMenu::suggestedName(Ask ask) const {
  return QString::fromStdString(SuggestedExportName(chart_.store(), KindOf(ask)));
}

// If "night" is chosen for a CSV export, it becomes "night.csv", a file the dialog never asked
// about. When the name is unchanged, the dialog's own question has already covered it and a second
// one is skipped.
QString ChartFileMenu::askSavePath(Ask ask) {
  const QString chosen = askPath_(ask);
  if (chosen.isEmpty()) return {};
  // The dialog asked about the name as chosen; the name it becomes is asked about here.
  const QString path = ShownPath(WithExtension(LocalPath(chosen), ExportExtension(KindOf(ask))));
  if (path != chosen && QFileInfo::exists(path) && !askReplace_(path)) return {};
  return path;
}

void ChartFileMenu::askAndExport() {
  const QString path = askSavePath(Ask::Export);
  if (!path.isEmpty()) exportChart(path);
}

void ChartFileMenu::askAndImport() {
  const QString path = askPath_(Ask::Import);
  // The file is chosen first, so cancelling the dialog never raises the question about the chart's
  // data. A refusal there drops the chosen path.
  if (!path.isEmpty() && mayReplaceChart()) importChart(path);
}

void ChartFileMenu::askAndReport() {
  const std::optional<NightReportRequest> request = askReport_();
  if (!request || request->path.isEmpty()) return;
  // Any existing file is asked about here, not just a name that was completed, because the report
  // dialog's file chooser has its own overwrite question switched off.
  if (QFileInfo::exists(request->path) && !askReplace_(request->path)) return;
  exportNightReport(*request);
}

bool ChartFileMenu::mayReplaceChart() {
  bool empty = true;
  // A single sample in any series is enough to make the chart non-empty.
  for (int p = 0; p < kSeriesCount; ++p) empty = empty && chart_.store().series(p).count() == 0;
  if (empty) return true;
  switch (askHeld_(unsaved())) {
    case HeldChart::Save:
      askAndExport();
      // The revision decides, not a return value. A cancelled dialog or failed write leaves
      // savedRevision_ as it was, so the chart still counts as unsaved and is not given up. The
      // same holds if new data reached the store once the save had finished.
      return !unsaved();
    case HeldChart::Replace:
      return true;
    case HeldChart::Cancel:
      return false;
  }
  return false;
}

bool ChartFileMenu::exportChart(const QString& path) {
  uint64_t written = 0;  // the points the file holds; samples held meanwhile come after them
  const bool saved = run(
      tr("Сохранение графика..."),
      [&](const ProgressFn& p) {
        // Read inside the command, while run() holds samples back, so it matches what is written.
        // Read after run() returned, it could include samples appended on release and mark them as
        // saved though the file lacks them.
        written = chart_.store().dataRevision();
        return ExportChartFile(chart_.store(), chart_.view().snapshot(), LocalPath(path), p);
      },
      false);
  if (saved) {
    savedRevision_ = written;
    // Uses the path as ChartFilePath resolves it, so the name shown is that of the file written
    // and not of the one passed in.
    nameSource(ShownPath(ChartFilePath(LocalPath(path))));
  }
  return saved;
}

bool ChartFileMenu::exportNightReport(const NightReportRequest& request) {
  const NightReviewSettings review = LoadNightReviewSettings();
  return run(
      tr("Составление отчёта за ночь..."),
      [&](const ProgressFn& p) {
        // Epochs and report are worked out inside the command, under the hold, so the tables and
        // the pages describe the same samples.
        const NightEpochs epochs = EpochsOf(chart_.store(), review.inactivity);
        // Scored with the dialog's threshold, else the night review's, else the automatic one.
        const NightReport report =
            MakeNightReport(chart_.store(), epochs,
                            {request.remThreshold, review.positionNames, review.remThreshold});
        return ExportNightReportPdf(report, epochs, source_, LocalPath(request.path), p);
      },
      false);
}

bool ChartFileMenu::exportCsv(const QString& path) {
  return run(
      tr("Запись CSV..."),
      [&](const ProgressFn& p) { return ExportChartCsv(chart_.store(), LocalPath(path), p); },
      false);
}

bool ChartFileMenu::exportBdf(const QString& path) {
  // A chart that knows when it was recorded says so itself; for one that does not, the day its
  // file was written is the best guess, never today.
  BdfOptions options;
  // The date is valid only after an import has set it. Otherwise the exporter's default for
  // undated charts stays in force.
  if (recordingDate_.isValid()) options.undatedDay = ToCivil(recordingDate_);
  return run(
      tr("Запись BDF+..."),
      [&](const ProgressFn& p) {
        return ExportChartBdf(chart_.store(), LocalPath(path), options, p);
      },
      false);
}

bool ChartFileMenu::exportEpochs(const QString& path) {
  const NightReviewSettings review = LoadNightReviewSettings();
  return run(
      tr("Запись эпох CSV..."),
      [&](const ProgressFn&) {
        const NightEpochs epochs = EpochsOf(chart_.store(), review.inactivity);
        return ExportEpochCsv(
            chart_.store(), epochs,
            ScoreNight(epochs, ScoringOptionsOf(review.remThreshold, review.positionNames)),
            LocalPath(path), review.positionNames);
      },
      false);
}

bool ChartFileMenu::importChart(const QString& path) {
  const bool csv = IsCsv(path);
  return run(
      tr("Загрузка графика..."),
      [&](const ProgressFn& p) {
        return csv ? ImportChartCsv(chart_, LocalPath(path), p)
                   : ImportChartFile(chart_, LocalPath(path), p);
      },
      true);
}

bool ChartFileMenu::refusedWhileBusy() {
  // An empty busy_ function means there is nothing to wait for. A refusal goes to both the log and
  // the status bar, so the operator sees why nothing happened.
  const QString why = busy_ ? busy_() : QString();
  if (why.isEmpty()) return false;
  logs_.LogEvent(why.toStdString());
  report_(why);
  return true;
}

// Shared path of the export and import commands. `command` does the work and must call the
// callback it receives for the bar to move and for a cancel to be noticed. The result is false
// when the command is refused, cancelled or failed, and `importing` selects cancelling and the
// updates after a load.
bool ChartFileMenu::run(const QString& what,
                        const std::function<ChartFileResult(const ProgressFn&)>& command,
                        bool importing) {
  if (refusedWhileBusy()) return false;
  // The file holds the chart as it stood when the command began: samples that arrive meanwhile
  // wait and follow it (behind a loaded chart too), so the module's bytes are still read and
  // recorded and the link stays supervised.
  AppendHold hold(chart_.store());
  // Shown only when the work lasts. Meanwhile the window repaints and its timers run. A load can
  // be cancelled (the readers change nothing before the whole file is read): the dialog then
  // takes the clicks, window-modal, so the rest of the window waits.
  QProgressDialog progress(what, importing ? tr("Отмена") : QString(), 0, kProgressSteps, window_);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(kProgressShowAfterMs);
  // Otherwise the dialog would hide itself on reaching the last step, although the command may
  // still be working; it is closed explicitly once the command ends.
  progress.setAutoClose(false);
  progress.setValue(0);
  // During an export, clicks and keys stay queued, so no second command can start from inside the
  // first. An import has to let them through, or its cancel button would not respond.
  const QEventLoop::ProcessEventsFlags events =
      importing ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
  // Thrown from the progress callback to unwind out of the reader. Being a local type, it cannot
  // be confused with another exception, and anything else passes through run() uncaught.
  struct Cancelled {};
  ChartFileResult r;
  QString shown;
  try {
    r = command([&](double fraction) {
      progress.setValue(int(fraction * kProgressSteps));
      QCoreApplication::processEvents(events);
      if (progress.wasCanceled()) throw Cancelled{};
    });
  } catch (const Cancelled&) {
    // The command never returned, so r still has its default values, and its unset ok makes run()
    // return false below.
    shown = tr("Загрузка отменена; график не изменился");
  }
  progress.close();

  if (shown.isEmpty()) shown = Caption(r.message);
  logs_.LogEvent(shown.toStdString());
  lastMessage_ = shown;
  report_(lastMessage_);
  if (!r.ok || !importing) return r.ok;
  // The hold is still in force here, so this is the revision of the loaded data alone. Samples
  // appended when it ends move the store past this value, and the chart then counts as unsaved.
  savedRevision_ = chart_.store().dataRevision();
  recordingDate_ = QFileInfo(ShownPath(r.path)).lastModified().date();
  nameSource(ShownPath(r.path));
  // Emitted last, once the revision, date and source name are updated, so slots that query this
  // object see the loaded chart's state.
  emit imported(r.seriesCount);
  emit chartChanged();
  return true;
}

void ChartFileMenu::nameSource(const QString& path) {
  // Only the file name is kept for the report; listeners get the full path.
  source_ = QFileInfo(path).fileName();
  emit fileChanged(path);
}

void ChartFileMenu::print() {
  if (refusedWhileBusy()) return;
  // The preview and the page printed from it show the chart as it stood when it opened.
  AppendHold hold(chart_.store());
  // exec() returns when the preview closes, so the hold above lasts for the whole preview. Without
  // a stacked action the panes are not printed stacked.
  NewChartPrintPreview(chart_, stacked_ && stacked_->isChecked(), window_)->exec();
}

void ChartFileMenu::edit() {
  ChartEditor editor(chart_, window_);
  // The editor's signal is forwarded as this object's own, so listeners can repaint while the
  // editor is still open.
  connect(&editor, &ChartEditor::chartChanged, this, &ChartFileMenu::chartChanged);
  editor.exec();
}

QString ChartFileMenu::DroppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
  const QUrl& url = mime->urls().front();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  // Only the suffix is checked, in either letter case; whether the contents can be read comes out
  // at import.
  return IsCsv(path) || IsChartFile(path) ? path : QString();
}

// Returning true consumes the event before the window sees it; false leaves it to the window's
// usual handling, as with a drag carrying some other kind of file.
bool ChartFileMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (DroppedFile(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = DroppedFile(drop->mimeData());
      if (path.isEmpty()) return false;
      drop->acceptProposedAction();
      // If the operator keeps the current chart, the drop is still consumed and simply loads
      // nothing.
      if (mayReplaceChart()) importChart(path);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kalven6
