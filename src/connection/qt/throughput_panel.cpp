/*
 * Builds the labels and buttons of the throughput display around a statistics object that it
 * references but does not own. The labels are filled once from the texts at construction and
 * afterwards change only in refresh(), so the statistics have to tick first for new numbers to
 * show. Both buttons act on that same object, using wall-clock time.
 */
#include "connection/qt/throughput_panel.h"

#include <QDateTime>
#include <QLocale>
#include <QVBoxLayout>

#include "base/qt/caption.h"
#include "base/qt/named_control.h"
#include "base/qt/steady_label.h"

namespace kalven6 {

namespace {

// The locale's decimal separator when it is one character of ASCII, else a point.
char DecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  // A separator outside ASCII would not fit the single char that replaces the point in the
  // formatted numbers. A comma locale gives ','.
  return point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
}

}  // namespace

ThroughputPanel::ThroughputPanel(Throughput& throughput, QWidget* parent)
    : QGroupBox(parent), throughput_(throughput) {
  throughput_.setDecimalSeparator(DecimalSeparator());
  setObjectName(QStringLiteral("ThroughputPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  const ThroughputTexts& texts = throughput_.texts();
  Label4 = NewNamed<QLabel>("Label4", Caption(texts.byteRate), this);
  Label4->setToolTip(tr("Скорость передачи по RS232 от Bluetooth модуля в компьютер"));
  Label11 = NewNamed<QLabel>("Label11", Caption(texts.packetRate), this);
  Label39 = NewNamed<QLabel>("Label39", Caption(texts.averageRate), this);
  Button41 = NewNamed<QPushButton>("Button41", tr("Сброс скорости"), this);
  Button41->setToolTip(tr("Сброс счетчика средней скорости"));
  Button24 = NewNamed<QPushButton>("Button24", tr("1 раз в 1 сек"), this);
  Button24->hide();
  // Button24 stays out of the layout, being hidden; as a child of the panel it is still deleted
  // with it.
  for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label11),
                     static_cast<QWidget*>(Label39), static_cast<QWidget*>(Button41)})
    column->addWidget(w);

  // Only the packet total and start time are reset here; the label keeps the old average until a
  // tick and a refresh.
  connect(Button41, &QPushButton::clicked, this,
          [this] { throughput_.ResetRate(QDateTime::currentMSecsSinceEpoch()); });
  connect(Button24, &QPushButton::clicked, this, [this] {
    // A tick clears the byte and packet counters, so the timer's next tick counts only what
    // arrives after this one.
    throughput_.ThroughputTick(QDateTime::currentMSecsSinceEpoch());
    refresh();
  });
}

void ThroughputPanel::refresh() {
  const ThroughputTexts& texts = throughput_.texts();
  SetSteadyText(Label4, Caption(texts.byteRate));
  SetSteadyText(Label11, Caption(texts.packetRate));
  SetSteadyText(Label39, Caption(texts.averageRate));
}

}  // namespace kalven6
