/*
 * Keeps an epoch table and a night score in step with the chart's store, paints both into a cached
 * image, and turns mouse positions back into chart windows. refresh() drives it in a fixed order:
 * note edits and growth, update the table, score if due, repaint the image if its inputs changed,
 * then move the frame. paintEvent() copies the image and draws the frame over it, so scrolling the
 * chart costs no repaint of the strips. Drawing and hit testing share epochsArea(), with
 * columnOf() mapping samples to pixels and epochAt() mapping pixels to epochs.
 */
#include "chart/qt/night_overview.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "base/stream_rate.h"
#include "chart/paging.h"
#include "chart/qt/chart_colours.h"
#include "chart/qt/hypnogram_painter.h"
#include "chart/tick_labels.h"
#include "chart/time_window.h"

namespace kalven6 {

namespace {

// While samples merely arrive, the picture is painted at most this often.
constexpr qint64 kGrowPaintMs = 1000;
// Edits come in bursts (a long re-filter rewrites the series slice by slice): the table, which an
// edit builds anew, waits until they have stopped this long.
constexpr qint64 kEditSettleMs = 250;
constexpr int kStripRows = 16;       // pixel rows per strip at the default font
constexpr int kHypnogramStrips = 2;  // the hypnogram's row is as high as this many strips
// A click this close to a REM episode of the hypnogram brings the episode, however narrow.
constexpr double kEpisodeSlackPixels = 3.0;
// Long recordings shrink the window to almost nothing: 30 seconds of an 8-hour night on 1000
// pixels is about one pixel, so the frame is widened to stay visible.
constexpr double kLeastFrameWidth = 3.0;
constexpr int kTickPixels = 130;  // least distance of two time ticks, as on the chart

QString StateName(EpochState state) {
  switch (state) {
    case EpochState::Wake:
      return NightOverview::tr("бодрствование");
    case EpochState::Sleep:
      return NightOverview::tr("сон");
    case EpochState::Rem:
      return NightOverview::tr("REM");
    case EpochState::None:
      break;
  }
  return {};
}

QString EpochTime(const SeriesStore& store, const Epoch& epoch) {
  if (const std::optional<LocalInstant> at = EpochStartTime(store, epoch))
    return QDateTime::fromMSecsSinceEpoch(at->utcMs, Qt::OffsetFromUTC, at->utcOffsetS)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Without a known date the time is counted from the start of the recording. The product comes
  // before the division to keep whole seconds exact: epoch 130 of 30 seconds gives 3900 s, shown
  // as 1:05:00.
  const int64_t s = epoch.index * kEpochSlots / kSamplesPerSecond;
  return NightOverview::tr("%1:%2:%3 от начала")
      .arg(s / 3600)
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// tableEdit_ is initialised from editSeen_, which works because editSeen_ is declared before it.
// Starting with both at the store's current revision lets the first refresh() fill the table
// without waiting for edits to settle.
NightOverview::NightOverview(Chart& chart, QWidget* parent)
    : QWidget(parent),
      chart_(chart),
      epochs_(chart.store()),
      editSeen_(chart.store().editRevision()),
      tableEdit_(editSeen_) {
  setObjectName(QStringLiteral("NightOverview"));
  setAccessibleName(tr("Обзор ночи"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kOverviewStripCount * stripHeight() + hypnogramHeight() + timeRowHeight());
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers every pixel
  // Both timers must run before the first refresh(), since the elapsed time of a QElapsedTimer
  // that was never started is undefined.
  sincePaint_.start();
  sinceEdit_.start();
}

void NightOverview::setSettings(const NightReviewSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  epochs_.setSettings(settings.inactivity);
  // The settings themselves aren't part of Painted; this counter is what makes wanted() differ and
  // the picture repaint.
  ++settingsRevision_;
  scoreDue_ = true;
  refresh();
}

// Takes tableEdit_ rather than the store's own edit revision, so an edit still settling doesn't
// cause a repaint from the old table. The epoch count is included, so a newly begun epoch is
// painted at once, while samples added to the last epoch wait for kGrowPaintMs.
NightOverview::Painted NightOverview::wanted() const {
  return {int64_t(epochs_.epochs().epochs().size()),
          tableEdit_,
          chart_.store().marksRevision(),
          size(),
          devicePixelRatioF(),
          ChartColoursFor(palette()).background.rgb(),
          settingsRevision_,
          scoreCount_,
          provisional()};
}

void NightOverview::setClock(const Clock& clock) {
  clock_ = &clock;
  // Times read from the previous clock can't be compared with the new one. scoredAtMs_ needs no
  // reset because scoreDue_ forces a scoring that overwrites it.
  grewAtMs_.reset();
  scoreDue_ = true;
}

bool NightOverview::live() const {
  return grewAtMs_ && clock_->monotonicMs() - *grewAtMs_ < kOverviewLiveMs;
}

bool NightOverview::provisional() const {
  return live() || scoreStale_;
}

// There are two reasons to score: scoreDue_ means the old score is void and is acted on at once,
// while scoreStale_ means it merely lags behind and waits for the interval as long as samples
// arrive.
void NightOverview::scoreWhenDue() {
  const int64_t now = clock_->monotonicMs();
  // Once samples stop (a replay's end, the link's), the rest is scored without waiting.
  const bool stale = scoreStale_ && (!live() || now - scoredAtMs_ >= kLiveScoringIntervalMs);
  if (!scoreDue_ && !stale) return;
  score_ = ScoreNight(epochs_.epochs(),
                      ScoringOptionsOf(settings_.remThreshold, settings_.positionNames));
  scoredAtMs_ = now;
  scoreDue_ = scoreStale_ = false;
  ++scoreCount_;
}

void NightOverview::refresh() {
  const uint64_t edit = chart_.store().editRevision();
  const int32_t samples = chart_.store().sampleCount();
  // A changed edit revision takes precedence over growth, so a sample count that rises together
  // with an edit isn't taken for live samples.
  if (edit != editSeen_) {
    editSeen_ = edit;
    sinceEdit_.restart();
  } else if (samples > samplesSeen_) {
    grewAtMs_ = clock_->monotonicMs();
  }
  samplesSeen_ = samples;
  // Plain growth passes at once through the first condition; an edit has to wait. With edits seen
  // at 0, 100 and 200 ms the table is updated by the first refresh() at 450 ms or later, and
  // samples appended meanwhile wait with it.
  if (edit == tableEdit_ || sinceEdit_.elapsed() >= kEditSettleMs) {
    // An edit builds the table anew: its score no longer holds at all.
    scoreDue_ = scoreDue_ || edit != tableEdit_;
    const bool changed = epochs_.Update();
    // Both flags accumulate over several refreshes: grown_ is cleared by render() and scoreStale_
    // by scoring, not by a refresh that found nothing new.
    grown_ = changed || grown_;
    scoreStale_ = changed || scoreStale_;
    tableEdit_ = edit;
  }
  // Must precede the comparison below, as a new score raises scoreCount_ and may end the
  // provisional state, and both belong to wanted().
  scoreWhenDue();
  if (wanted() != painted_ || (grown_ && sincePaint_.elapsed() >= kGrowPaintMs)) {
    render();
    update();
  }
  std::optional<std::pair<double, double>> frame;
  const int64_t count = int64_t(epochs_.epochs().epochs().size());
  if (count > 0) {
    const AxisRange& window = chart_.view().bottom();
    frame = std::pair(columnOf(window.min), columnOf(window.max));
  }
  if (frame != frame_) {
    frame_ = frame;
    update();
  }
}

// The result points into epochs_ and the colour table instead of copying them, so it should be
// used at once and not kept across an update of the table.
OverviewPicture NightOverview::picture() const {
  OverviewPicture p;
  p.epochs = &epochs_.epochs();
  p.endEpoch = int64_t(epochs_.epochs().epochs().size());
  for (const ChartMark& mark : chart_.store().marks())
    p.markEpochs.push_back(epochs_.slotOf(mark.sample) / kEpochSlots);
  for (int i = 0; i < kPositionCount; ++i)
    p.positionNames[size_t(i)] = QString::fromStdString(settings_.positionNames[size_t(i)]);
  p.colours = &ChartColoursFor(palette());
  return p;
}

void NightOverview::render() {
  const qreal ratio = devicePixelRatioF();
  // Allocated in device pixels, then given the ratio, so that painting goes on in widget
  // coordinates and stays sharp on a scaled display.
  image_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image_.setDevicePixelRatio(ratio);
  const OverviewPicture p = picture();
  image_.fill(p.colours->background);
  QPainter painter(&image_);
  painter.setFont(font());
  PaintOverview(painter, stripsArea(), p);
  paintHypnogram(painter, *p.colours);
  paintTimes(painter, *p.colours);
  // Recorded here for both callers, so a paintEvent() that had to render also spares the next
  // refresh() the same work.
  painted_ = wanted();
  grown_ = false;
  sincePaint_.restart();
  ++renderCount_;
}

QRectF NightOverview::epochsArea() const {
  // Only whether the strips are named moves the epochs.
  return OverviewEpochsArea(stripsArea(), OverviewPicture{}, QFontMetricsF(font(), this))
      .adjusted(0, 0, 0, hypnogramHeight());
}

QRectF NightOverview::hypnogramArea() const {
  const QRectF area = epochsArea();
  return QRectF(area.left(), area.bottom() - hypnogramHeight(), area.width(), hypnogramHeight());
}

int NightOverview::stripHeight() const {
  // The default height is a minimum; a larger font makes the strips taller, so that names still
  // fit.
  return std::max(kStripRows, fontMetrics().height() + 2);
}

int NightOverview::hypnogramHeight() const {
  return kHypnogramStrips * stripHeight();
}

int NightOverview::timeRowHeight() const {
  return fontMetrics().height() + 2;
}

QRectF NightOverview::stripsArea() const {
  return QRectF(0, 0, width(), std::max(height() - timeRowHeight() - hypnogramHeight(), 1));
}

void NightOverview::paintHypnogram(QPainter& painter, const ChartColours& colours) {
  const QRectF row = hypnogramArea();
  painter.setPen(colours.text);
  painter.drawText(QRectF(2, row.top(), std::max(row.left() - 2, 0.0), row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, HypnogramCaption());
  const int64_t count = int64_t(epochs_.epochs().epochs().size());
  // Clear of the frame around the row.
  const QRectF inner = row.adjusted(1, 2, -1, -1);
  painter.setPen(QPen(colours.text, 0));
  PaintHypnogram(painter, inner, score_, 0, count);
  if (score_.period && count > 0 && provisional()) {
    // Under the bracket, just inside its end: the wake band there is mostly empty in sleep.
    const double endX =
        inner.left() + double(score_.period->endEpoch) / double(count) * inner.width();
    const QRectF room(inner.left(), inner.top(), inner.width(),
                      HypnogramBand(inner, EpochState::Wake).bottom() - inner.top());
    QFont small = font();
    small.setPixelSize(std::max(8, int(room.height()) - 1));
    painter.setFont(small);
    const QString text = tr("предварительно");
    const double width = QFontMetricsF(small, painter.device()).horizontalAdvance(text);
    const double left = std::clamp(endX - 3 - width, room.left() + 2, room.right() - 2 - width);
    painter.drawText(QRectF(left, room.top() + 1, width, room.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    // paintTimes() goes on with the same painter, so the small font mustn't leak into the tick
    // labels.
    painter.setFont(font());
  }
  painter.setPen(QPen(colours.frame, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(row.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Goes through slots because epochs are laid out by slot, and a sample's number may differ from
// its slot. Only the whole part is looked up; the fraction is added afterwards. The result isn't
// limited to the epochs' area, which frameRect() takes care of.
double NightOverview::columnOf(double sample) const {
  const QRectF area = epochsArea();
  const double count = double(epochs_.epochs().epochs().size());
  if (count == 0.0) return area.left();
  // An axis set by hand may lie anywhere; the frame only needs to know it is off the recording.
  constexpr double kFar = 1e12;
  sample = std::clamp(sample, -kFar, kFar);
  const double whole = std::floor(sample);
  const double slot = double(epochs_.slotOf(int64_t(whole))) + (sample - whole);
  return area.left() + slot / double(kEpochSlots) / count * area.width();
}

void NightOverview::paintTimes(QPainter& painter, const ChartColours& colours) {
  const QRectF area = epochsArea();
  const double samples = chart_.store().sampleCount();
  if (epochs_.epochs().epochs().empty() || samples <= 0 || area.width() <= 0) return;
  const double top = area.bottom();
  const double textWidth = kTickPixels - 10;
  painter.setPen(colours.text);
  for (const BottomTick& tick :
       BottomTicksOf(chart_, {0.0, samples}, samples / area.width() * kTickPixels)) {
    const double x = columnOf(tick.x);
    // A label that would be cut off at the right edge is left out together with its tick.
    if (x < area.left() || x + textWidth / 2 > area.right() + 1) continue;
    painter.drawLine(QPointF(x, top), QPointF(x, top + 3));
    painter.drawText(QRectF(x - textWidth / 2, top + 1, textWidth, timeRowHeight()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(tick.text));
  }
}

std::optional<QRectF> NightOverview::frameRect() const {
  const int64_t count = int64_t(epochs_.epochs().epochs().size());
  if (!frame_ || count == 0) return std::nullopt;
  const QRectF area = epochsArea();
  double left = frame_->first;
  double right = frame_->second;
  // The left end leaves room for the least width, so a window wholly past the recording still
  // shows as a sliver at the right edge, and one before it at the left edge.
  left = std::clamp(left, area.left(), area.right() - kLeastFrameWidth);
  right = std::clamp(right, left + kLeastFrameWidth, area.right());
  return QRectF(left, area.top(), right - left, area.height());
}

void NightOverview::paintEvent(QPaintEvent*) {
  // A resize or a palette change can bring a paint event before the next refresh(), and the old
  // image would then have the wrong size or colours.
  if (wanted() != painted_) render();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image_);
  if (const std::optional<QRectF> frame = frameRect()) {
    const ChartColours& colours = ChartColoursFor(palette());
    QColor fill = colours.zoom;
    fill.setAlpha(40);
    painter.fillRect(*frame, fill);
    painter.setPen(QPen(colours.zoom, 2));
    painter.drawRect(frame->adjusted(1, 1, -1, -1));
  }
}

// Positions beside the epochs are clamped to the ends. The right edge yields the epoch count
// itself, one past the last index, so callers have to limit it before indexing.
double NightOverview::epochAt(double x) const {
  const QRectF area = epochsArea();
  const double count = double(epochs_.epochs().epochs().size());
  if (area.width() <= 0.0) return 0.0;
  return std::clamp((x - area.left()) / area.width(), 0.0, 1.0) * count;
}

void NightOverview::moveChartTo(double epoch) {
  if (epochs_.epochs().epochs().empty()) return;
  const int64_t total = chart_.store().sampleCount();
  const int64_t sample =
      std::min(epochs_.sampleAtSlot(int64_t(std::floor(epoch * double(kEpochSlots)))), total);
  ChartView& view = chart_.view();
  if (view.paging().on) {
    if (view.paging().pointsPerPage > 0)
      SetPage(chart_, int32_t(sample / view.paging().pointsPerPage) + 1);
  } else {
    const double width = view.bottom().max - view.bottom().min;
    double first = double(sample) - width / 2;
    // The end is limited first and the start last, so a window longer than the recording begins at
    // 0. With 10000 samples and a width of 4000, a click at 9500 gives 6000 to 10000.
    first = std::max(std::min(first, double(total) - width), 0.0);
    SetTimeWindow(chart_, first, first + width);
  }
  // Read after the move, since it depends on where the window ended up. Without live samples
  // following is never left paused.
  view.setFollowPaused(live() && view.bottom().max < double(total));
  emit moved();
}

std::optional<EpochRange> NightOverview::remEpisodeAt(double x) const {
  const QRectF area = epochsArea();
  const double count = double(epochs_.epochs().epochs().size());
  if (count == 0.0 || area.width() <= 0.0) return std::nullopt;
  const double at = epochAt(x);
  // The slack is converted from pixels to epochs: 1000 epochs on 500 pixels make 3 pixels worth 6
  // epochs.
  const double slack = kEpisodeSlackPixels * count / area.width();
  std::optional<EpochRange> nearest;
  double nearestDistance = slack;
  for (const EpochRange& episode : score_.remEpisodes) {
    const double distance =
        std::max({double(episode.firstEpoch) - at, at - double(episode.endEpoch), 0.0});
    // Inside an episode the distance is 0, so a direct hit wins over a neighbour within the slack.
    if (distance <= nearestDistance) {
      nearest = episode;
      nearestDistance = distance;
    }
  }
  return nearest;
}

void NightOverview::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const double x = event->position().x();
  if (hypnogramArea().contains(event->position())) {
    if (const std::optional<EpochRange> episode = remEpisodeAt(x)) {
      // Its start in view: the whole episode when the window holds it.
      const AxisRange& window = chart_.view().bottom();
      const double windowEpochs = (window.max - window.min) / double(kEpochSlots);
      // moveChartTo() wants a centre. For an episode of 40 epochs starting at 100, a window of 10
      // is centred on 105 and shows 100 to 110; a window of 60 is centred on 120 and shows 90 to
      // 150.
      moveChartTo(double(episode->firstEpoch) +
                  std::min(double(episode->epochs()), windowEpochs) / 2);
      return;
    }
  }
  moveChartTo(epochAt(x));
}

void NightOverview::mouseMoveEvent(QMouseEvent* event) {
  // Dragging follows the pointer alone and doesn't snap to REM episodes, even over the hypnogram.
  if (event->buttons() & Qt::LeftButton) moveChartTo(epochAt(event->position().x()));
}

QString NightOverview::epochText(double x) const {
  const QRectF area = epochsArea();
  const std::vector<Epoch>& epochs = epochs_.epochs().epochs();
  if (epochs.empty() || x < area.left() || x >= area.right()) return {};
  const Epoch& e = epochs[std::min(size_t(epochAt(x)), epochs.size() - 1)];
  QStringList lines = {EpochTime(chart_.store(), e)};
  // The table can be ahead of the score while samples arrive, so the newest epochs may have no
  // state yet and mustn't be looked up.
  if (e.index >= int64_t(score_.states.size()))
    lines << tr("Состояние: ещё не оценено");
  else if (const EpochState state = score_.states[size_t(e.index)]; state != EpochState::None)
    lines << tr("Состояние: %1").arg(StateName(state));
  if (score_.period && score_.period->contains(e.index))
    lines << (provisional() ? tr("Период сна (предварительно)") : tr("Период сна"));
  // Has to be tested before settling: in an epoch without samples both counts are 0, and it would
  // otherwise be reported as filters settling.
  if (e.samples == 0) {
    lines << tr("Нет данных");
  } else if (e.settling == e.samples) {
    // The filters' start-up transient: no movement, REM or position to tell.
    lines << tr("Фильтры устанавливаются");
  } else {
    lines << tr("Движение: %1 %").arg(std::lround(e.movement() * 100));
    lines << tr("REM: среднее %1, макс. %2").arg(e.remMean(), 0, 'f', 1).arg(e.remMax, 0, 'f', 0);
    const BodyPosition p = e.position();
    const QString code = QString::fromUtf8(PositionCode(p));
    const QString name = QString::fromStdString(PositionName(settings_, p));
    lines
        << tr("Положение: %1").arg(name == code ? code : name + QStringLiteral(" (") + code + ')');
  }
  if (e.settling > 0 && e.settling < e.samples)
    lines << tr("Фильтры устанавливаются: %1 отсчётов из %2").arg(e.settling).arg(e.samples);
  if (e.hasGap())
    lines << tr("Пропуски: %1 отсчётов из %2").arg(e.spanned - e.samples).arg(e.spanned);
  if (e.inactive) lines << tr("Покой");
  return lines.join('\n');
}

bool NightOverview::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = epochText(help->pos().x());
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, this);
    return true;
  }
  // The base class dispatches the remaining events to the paint and mouse handlers, so they must
  // be passed on.
  return QWidget::event(event);
}

}  // namespace kalven6
