// The night overview under the chart: the whole recording in 30-second epochs, painted by
// PaintOverview, and the night scored (ScoreNight with the review settings' REM threshold) as a
// hypnogram row under it (PaintHypnogram), with the chart's visible window framed on it. A click
// or a drag centres the chart's window on the time under the pointer, keeping its length (a page
// holding it while paging); a click on a REM episode of the hypnogram brings that episode into
// the window. While samples arrive, a window that no longer reaches the newest sample stops
// following it, one that does follows again. The tooltip tells the epoch's time, figures and
// state.
//
// The night is scored again when the table was built anew (a chart loaded or replaced, an edit,
// new settings) and, while it merely grows, at most once per kLiveScoringIntervalMs of the clock;
// never per sample. While samples arrive, or while the newest ones are not scored yet, the sleep
// period is provisional and its bracket says so.
//
// refresh() runs at display pace: the epoch table takes the appended samples only (O(1) each) and
// the picture is painted again only when the table, the marks, the settings, the size or the
// colours changed (while samples merely arrive, at most once a second); a moved window only
// redraws the frame. After an edit of the series the table is built again once edits have stopped
// for a quarter second.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <optional>

#include "base/clock.h"
#include "base/qt/scaled_clock.h"
#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/qt/overview_painter.h"
#include "chart/store_epochs.h"
#include "signal/night_scoring.h"

namespace kalven6 {

class NightOverview : public QWidget {
  Q_OBJECT
 public:
  explicit NightOverview(Chart& chart, QWidget* parent = nullptr);

  // Brings the table and the frame up to the chart; repaints only what changed.
  void refresh();
  void setSettings(const NightReviewSettings& settings);
  const NightReviewSettings& settings() const { return settings_; }
  const StoreEpochs& epochs() const { return epochs_; }
  // The night as last scored, and how many times it was.
  const NightScore& score() const { return score_; }
  int scoreCount() const { return scoreCount_; }
  // The sleep period may still change: samples arrive, or the newest are not scored yet.
  bool provisional() const;
  // The clock that paces live scoring and tells live samples (the overview's own by default;
  // tests pass a ManualClock that outlives the overview). The night is scored again at the next
  // refresh.
  void setClock(const Clock& clock);

  // Where the chart's window is framed, in widget coordinates (none without epochs).
  std::optional<QRectF> frameRect() const;
  // Where the epochs lie, in widget coordinates: the strips and the hypnogram under them (the time
  // row below them has the chart's ticks).
  QRectF epochsArea() const;
  // The hypnogram's row within epochsArea().
  QRectF hypnogramArea() const;
  // The widget column of a sample position (fractional positions in between).
  double columnOf(double sample) const;
  // How many times the picture was painted.
  int renderCount() const { return renderCount_; }

  // The tooltip's text for the epoch under widget column `x` (empty outside the epochs).
  QString epochText(double x) const;

 signals:
  // The operator moved the chart's window from here.
  void moved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // What the picture was painted from; any difference paints it again.
  struct Painted {
    int64_t epochs = -1;
    uint64_t editRevision = 0;
    uint64_t marksRevision = 0;
    QSize size;
    qreal ratio = 0;
    QRgb background = 0;
    int settings = 0;
    int score = 0;
    bool provisional = false;
    bool operator==(const Painted&) const = default;
  };

  Painted wanted() const;
  OverviewPicture picture() const;
  int timeRowHeight() const;
  // The strips with their names (the hypnogram's row below them, then the time row).
  QRectF stripsArea() const;
  int stripHeight() const;
  int hypnogramHeight() const;
  void render();
  void paintHypnogram(QPainter& painter, const ChartColours& colours);
  // Scores the night when the table was built anew, or when it grew and the interval passed.
  void scoreWhenDue();
  bool live() const;
  void paintTimes(QPainter& painter, const ChartColours& colours);
  // The epoch (fractional) at widget column x.
  double epochAt(double x) const;
  // The one way the overview moves the chart: centres the window on epoch position `epoch`.
  void moveChartTo(double epoch);
  // The REM episode drawn under widget column x (a few pixels' slack), if any.
  std::optional<EpochRange> remEpisodeAt(double x) const;

  Chart& chart_;
  StoreEpochs epochs_;
  NightReviewSettings settings_;
  int settingsRevision_ = 0;
  QImage image_;
  Painted painted_;
  bool grown_ = false;  // samples arrived since the picture was painted
  QElapsedTimer sincePaint_;
  uint64_t editSeen_ = 0;  // the store's newest edit revision seen, and since when
  QElapsedTimer sinceEdit_;
  uint64_t tableEdit_ = 0;  // the store's edit revision the table was brought up to
  int32_t samplesSeen_ = 0;
  ScaledClock ownClock_;
  const Clock* clock_ = &ownClock_;
  std::optional<int64_t> grewAtMs_;  // when samples were last appended (clock ms)
  NightScore score_;
  int scoreCount_ = 0;
  int64_t scoredAtMs_ = 0;
  int64_t scoredEpochs_ = 0;                        // epochs in the table when it was scored
  bool scoreDue_ = true;                            // the table was built anew since
  bool scoreStale_ = false;                         // the table changed since
  std::optional<std::pair<double, double>> frame_;  // widget columns of the window's ends
  int renderCount_ = 0;
};

}  // namespace kalven6
