// A label whose number changes every refresh lays out the window only when it needs more room.
#include "base/qt/steady_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>

#include "support/qt/event_counter.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

TEST(SteadyLabel, ANewNumberOfTheSameWidthLaysOutNothing) {
  testing::TestApplication();
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* label = new QLabel(QStringLiteral("GLOBAL_DATA_LEN"), &window);
  row->addWidget(label);
  row->addWidget(new QLabel(QStringLiteral("beside"), &window));
  window.show();
  QApplication::processEvents();

  SetSteadyText(label, QStringLiteral("1000"));
  QApplication::processEvents();
  const testing::EventCounter layouts(&window, QEvent::LayoutRequest);
  for (int n = 1001; n < 1100; ++n) {
    SetSteadyText(label, QString::number(n));
    QApplication::processEvents();
  }
  EXPECT_EQ(layouts.count(), 0);
  EXPECT_EQ(label->text(), QStringLiteral("1099"));

  // More digits: the label grows to show them all.
  SetSteadyText(label, QStringLiteral("123456789"));
  QApplication::processEvents();
  EXPECT_GE(layouts.count(), 1);
  EXPECT_GE(label->width(), label->sizeHint().width());
  // Emptied: it gives its room back.
  SetSteadyText(label, QString());
  QApplication::processEvents();
  EXPECT_EQ(label->width(), 0);
}

}  // namespace
}  // namespace kalven6
