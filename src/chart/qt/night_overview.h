// The night overview under the chart: the whole recording in 30-second epochs, painted by
// PaintOverview, with the chart's visible window framed on it. A click or a drag centres the
// chart's window on the time under the pointer, keeping its length (a page holding it while
// paging); a window that no longer reaches the newest sample stops following it, one that does
// follows again. The tooltip tells the epoch's time and figures.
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

#include "chart/chart.h"
#include "chart/night_review_settings.h"
#include "chart/qt/overview_painter.h"
#include "chart/store_epochs.h"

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

  // Where the chart's window is framed, in widget coordinates (none without epochs).
  std::optional<QRectF> frameRect() const;
  // Where the epochs lie, in widget coordinates (the time row below them has the chart's ticks).
  QRectF epochsArea() const;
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
    bool operator==(const Painted&) const = default;
  };

  Painted wanted() const;
  OverviewPicture picture() const;
  int timeRowHeight() const;
  QRectF stripsArea() const;
  void render();
  void paintTimes(QPainter& painter, const ChartColours& colours);
  // The epoch (fractional) at widget column x.
  double epochAt(double x) const;
  void moveChartTo(double x);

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
  std::optional<std::pair<double, double>> frame_;  // widget columns of the window's ends
  int renderCount_ = 0;
};

}  // namespace kalven6
