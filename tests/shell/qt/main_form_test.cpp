// The main window offscreen: its state right after start-up, the calibration window behind the
// menu, and the module reset that closing sends over a pseudo-terminal.
#include "shell/qt/main_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/stream_rate.h"
#include "calibration/qt/calibration_form.h"
#include "chart/qt/chart_controls.h"
#include "connection/qt/throughput_panel.h"
#include "link/qt/log_view.h"
#include "support/qt/named_child.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

using Bytes8 = std::vector<uint8_t>;
using testing::Named;

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    options.port = pty.slavePath();
  }

  testing::PseudoTerminal pty;
  LaunchOptions options;
};

TEST_F(MainFormTest, StartsWithCaptionReadoutsAndEmptyLogs) {
  TForm1 form(options);
  form.show();
  form.RefreshView();

  EXPECT_EQ(form.windowTitle(), QStringLiteral("KALVEN6 v.2019.01.10 (16Hz)"));
  EXPECT_EQ(Named<QLabel>(form, "Label21")->text(), QStringLiteral("VCNL=00000"));
  EXPECT_EQ(Named<QLabel>(form, "Label22")->text(), QStringLiteral("ACC X=00000"));
  EXPECT_EQ(Named<QLabel>(form, "Label23")->text(), QStringLiteral("ACC Y=00000"));
  EXPECT_EQ(Named<QLabel>(form, "Label24")->text(), QStringLiteral("ACC Z=00000"));
  EXPECT_EQ(Named<QLabel>(form, "Label25")->text(), QStringLiteral("00:00:00.000"));
  EXPECT_EQ(Named<QLabel>(form, "Label27")->text(), QStringLiteral("GLOBAL_DATA_LEN"));
  for (LogView* log : {Named<LogView>(form, "ListBox1"), Named<LogView>(form, "ListBox3"),
                       Named<LogView>(form, "ListBox4")})
    EXPECT_EQ(log->lineCount(), 0) << log->objectName().toStdString();
  EXPECT_FALSE(form.ComPort1().isOpen());

  Station& station = form.station();
  EXPECT_EQ(station.sampleCount().GlobalDataLen, 0);
  EXPECT_EQ(station.counters().RxByteCount, 0);
  EXPECT_EQ(station.counters().RxPacketCount, 0);
  EXPECT_EQ(PointsPerMinute, 960);
  EXPECT_EQ(station.chart().view().windowPoints(), 480);
  EXPECT_NE(form.throughputPanel()->throughput().rateStartTime(), 0);

  EXPECT_FALSE(form.Form2().isVisible());
  Named<QAction>(form, "N6")->trigger();
  EXPECT_TRUE(form.Form2().isVisible());
  form.setClosePauseMs(0);
}

TEST_F(MainFormTest, MotionThresholdIsReadFromItsSpinEdit) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  EXPECT_EQ(Named<QSpinBox>(form, "SpinEdit2")->value(), 500);
  Named<QSpinBox>(form, "SpinEdit2")
      ->setValue(-5);  // no limits: a negative threshold flags every sample
  EXPECT_EQ(form.station().signalSettings().MotionThreshold, -5);
}

struct CloseCase {
  const char* what;
  bool portOpen;
  Bytes8 written;
  std::vector<std::string> outLines;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.what;
}

class MainFormCloseTest : public MainFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainFormCloseTest, ResetsTheModuleOnlyWhenThePortIsOpen) {
  const CloseCase& c = GetParam();
  TForm1 form(options);
  form.setClosePauseMs(1);
  form.show();
  ASSERT_TRUE(form.ComPort1().open()) << form.ComPort1().errorString();
  if (!c.portOpen) form.ComPort1().close();

  // Closing runs in timed steps: the reset goes out at once, the window closes after the pause.
  form.close();
  EXPECT_TRUE(testing::SpinUntil([&] { return !form.isVisible(); }));

  EXPECT_EQ(pty.read(c.written.size(), 5000), c.written);
  EXPECT_EQ(pty.read(1, 100), Bytes8{}) << "nothing more";
  const LogStore& out = form.station().logs().out;
  std::vector<std::string> lines;
  for (size_t i = 0; i < out.size(); ++i) lines.push_back(out.line(i));
  EXPECT_EQ(lines, c.outLines);
  form.RefreshView();
  ASSERT_EQ(Named<LogView>(form, "ListBox4")->lineCount(), int(c.outLines.size()));
  if (!c.outLines.empty()) {
    EXPECT_EQ(Named<LogView>(form, "ListBox4")->lineText(0), QString::fromStdString(c.outLines[0]));
  }
}

INSTANTIATE_TEST_SUITE_P(Port, MainFormCloseTest,
                         ::testing::Values(CloseCase{"open",
                                                     true,
                                                     {0x00, 0x01, 0x00, 0x00, 0x00},
                                                     {"0001000000 [5]  [0]"}},
                                           CloseCase{"closed", false, {}, {}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Screen readers and UI automation find the window's inputs by what their accessible names
// say: every input control has one, and no two share it.
TEST_F(MainFormTest, EveryInputControlHasItsOwnAccessibleName) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  form.show();
  std::map<QString, QString> owners;  // accessible name -> object name
  int inputs = 0;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    const bool input =
        qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
        qobject_cast<QAbstractItemView*>(w) ||
        (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parent()));
    // Qt's own parts of a control (a scroll area's bars, the menu bar's overflow button) are
    // announced through the control.
    const auto qtPart = [](const QObject* o) {
      return o && o->objectName().startsWith(QStringLiteral("qt_"));
    };
    if (!input || qtPart(w) || qtPart(w->parent())) continue;
    ++inputs;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    const QString name = a->text(QAccessible::Name);
    const QString who = w->objectName().isEmpty()
                            ? QString::fromLatin1(w->metaObject()->className())
                            : w->objectName();
    EXPECT_FALSE(name.trimmed().isEmpty()) << who.toStdString();
    if (name.trimmed().isEmpty()) continue;
    const auto [at, added] = owners.emplace(name, who);
    EXPECT_TRUE(added) << who.toStdString() << " and " << at->second.toStdString() << " are both \""
                       << name.toStdString() << "\"";
  }
  EXPECT_GT(inputs, 40);
}

// Laptop screens: the whole window fits the width, the chart keeps most of it, and the controls
// beside it scroll up and down only. With KALVEN6_SHOTS set to a folder, each size is saved there
// as a picture.
TEST_F(MainFormTest, FitsSmallScreensSideways) {
  const QSize sizes[] = {{1366, 768}, {1280, 800}};
  for (const QSize size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
    TForm1 form(options);
    form.setClosePauseMs(0);
    form.resize(size);
    form.show();
    ASSERT_TRUE(testing::SpinUntil([&] { return form.size() == size; }));
    form.RefreshView();
    QApplication::processEvents();
    EXPECT_LE(form.minimumSizeHint().width(), size.width());
    // The chart column (plot and series list) keeps most of the width, the plot half of it.
    EXPECT_GE(form.chartPanel()->width(), size.width() * 6 / 10);
    EXPECT_GE(form.chartPanel()->Chart1->width(), size.width() * 45 / 100);
    for (QScrollArea* area : form.findChildren<QScrollArea*>()) {
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
      EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    const QRect inside = form.rect();
    for (QWidget* w : form.findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow() || qobject_cast<QScrollArea*>(w->parent())) continue;
      // What a scroll area holds may run past the window downwards, never sideways.
      const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
      if (w->parentWidget() && w->parentWidget()->objectName() == "qt_scrollarea_viewport")
        continue;
      EXPECT_LE(at.right(), inside.right())
          << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    if (const QByteArray folder = qgetenv("KALVEN6_SHOTS"); !folder.isEmpty())
      form.grab().save(QStringLiteral("%1/station-%2x%3.png")
                           .arg(QString::fromLocal8Bit(folder))
                           .arg(size.width())
                           .arg(size.height()));
  }
}

}  // namespace
}  // namespace kalven6
