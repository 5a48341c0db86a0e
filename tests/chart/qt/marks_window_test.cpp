// Marks in a real chart widget and the marks list, offscreen: the key M on the focused chart asks
// for a text (answered here as the operator would) and marks the cursor's sample; the chart draws
// it; the list shows it with its time, moves the window to it, edits and deletes it.
#include "chart/qt/marks_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "chart/chart_fixture.h"
#include "chart/qt/chart_widget.h"
#include "support/qt/key_press.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using testing::PressKey;
using testing::SpinUntil;

// The next question for a mark's text gets `text` typed and OK, or Cancel when none.
void AnswerNextQuestion(std::optional<QString> text) {
  QTimer::singleShot(0, [text] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("MarkTextDialog"));
    if (!text) {
      dialog->reject();
      return;
    }
    dialog->setTextValue(*text);
    dialog->accept();
  });
}

TEST(MarksWindowTest, KeyMMarksTheCursorAndTheListJumpsEditsAndDeletes) {
  testing::TestApplication();
  SampleCount count;
  Chart chart(count);
  // 2026-12-16T22:30:00+01:00, 1000 frames.
  testing::RecordLive(chart, {1797456600000, 1000, [](int64_t) { return 3600; }});
  ChartWidget widget(chart);
  widget.resize(640, 360);
  widget.show();
  widget.activateWindow();
  widget.setFocus();
  ASSERT_TRUE(SpinUntil([&] { return widget.hasFocus(); }));
  chart.view().setBottom({0.0, 400.0});
  chart.view().moveCursor(123.4, 30000.0);
  EXPECT_TRUE(widget.PopupMenu1->actions().contains(widget.AddMark1));
  widget.refresh();
  const int drawnBefore = widget.fullRenderCount();

  AnswerNextQuestion(QStringLiteral("проснулся, \"вдруг\""));
  PressKey(&widget, Qt::Key_M);
  ASSERT_EQ(chart.store().marks(), (std::vector<ChartMark>{{123, "проснулся, \"вдруг\""}}));
  // Cancel adds nothing (the offscreen platform gives the chart its window back only when asked).
  widget.activateWindow();
  ASSERT_TRUE(SpinUntil([&] { return widget.hasFocus(); }));
  AnswerNextQuestion(std::nullopt);
  PressKey(&widget, Qt::Key_M);
  EXPECT_EQ(chart.store().marks().size(), 1u);
  // The new mark is drawn: the chart is drawn again, in the marks' colour at the mark's column.
  widget.refresh();
  EXPECT_EQ(widget.fullRenderCount(), drawnBefore + 1);
  const ChartGeometry g = ChartGeometry::For(widget.rect(), chart);
  const QImage shown = widget.grab().toImage();
  const int x = int(std::lround(g.xToPixel(123.0)));
  EXPECT_EQ(shown.pixelColor(x, g.plot.center().y()), LightChartColours().mark);

  MarksWindow list(chart);
  list.show();
  QTreeWidget* rows = list.MarkList;
  ASSERT_EQ(rows->topLevelItemCount(), 1);
  // Sample 123 is 7.6875 s into the recording.
  EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("2026-12-16 22:30:07"));
  EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("проснулся, \"вдруг\""));
  SampleCount undatedCount;
  EXPECT_EQ(MarksWindow::TimeText(SeriesStore(undatedCount), 5), QStringLiteral("отсчёт 5"));

  // A mark added elsewhere shows at once in sample order; Enter centres the window on a mark,
  // its width kept.
  chart.store().addMark({1500, ""});
  list.refresh();
  ASSERT_EQ(rows->topLevelItemCount(), 2);
  rows->setCurrentItem(rows->topLevelItem(1));
  list.activateWindow();
  rows->setFocus();
  ASSERT_TRUE(SpinUntil([&] { return rows->hasFocus(); }));
  PressKey(rows, Qt::Key_Return);
  EXPECT_EQ(chart.view().bottom(), (AxisRange{1300.0, 1700.0}));

  AnswerNextQuestion(QStringLiteral("встал"));
  PressKey(rows, Qt::Key_F2);
  EXPECT_EQ(chart.store().marks()[1].text, "встал");
  EXPECT_EQ(rows->topLevelItem(1)->text(1), QStringLiteral("встал"));

  rows->setCurrentItem(rows->topLevelItem(0));
  list.activateWindow();
  ASSERT_TRUE(SpinUntil([&] { return rows->hasFocus(); }));
  PressKey(rows, Qt::Key_Delete);
  EXPECT_EQ(chart.store().marks(), (std::vector<ChartMark>{{1500, "встал"}}));
  ASSERT_EQ(rows->topLevelItemCount(), 1);
  EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("встал"));
}

}  // namespace
}  // namespace kalven6
