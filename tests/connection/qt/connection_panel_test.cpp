// The connection and device controls in the real main window offscreen: captions, failures shown
// in the station's own words instead of ending the handler, and the bytes a control writes to a
// pseudo-terminal.
#include "connection/qt/connection_panel.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <string>
#include <vector>

#include "connection/qt/throughput_panel.h"
#include "device/device_commands.h"
#include "device/qt/device_panel.h"
#include "shell/qt/main_form.h"
#include "support/qt/pseudo_terminal.h"
#include "support/qt/test_application.h"

namespace kalven6 {
namespace {

// Each test builds its own main window from the options, whose port is the slave end of a
// pseudo-terminal. What the window writes there is read back through pty, which outlives the
// window because it belongs to the fixture.
class ConnectionPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before any widget is constructed. A failed ASSERT in SetUp
    // makes gtest skip the test body.
    testing::TestApplication();
    ASSERT_TRUE(pty.ok());
    options.port = pty.slavePath();
  }
  // A missing button is recorded as a failure and returned as null; the caption loop tests for
  // that, so it can go on to the remaining names.
  QPushButton* ButtonNamed(TForm1& form, const char* name) {
    auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  static std::string LastStatus(TForm1& form) { return form.station().logs().status.last(); }

  testing::PseudoTerminal pty;
  LaunchOptions options;
};

TEST_F(ConnectionPanelTest, ControlsCarryTheirCaptions) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  const std::vector<std::pair<const char*, const char*>> captions = {
      {"Button1", "Connect"},
      {"Button19", "Close"},
      {"Button20", "Open"},
      {"Button9", "Set"},
      {"Button10", "ClearBuffer"},
      {"Button21", "Connect yes/no"},
      {"Button22", "Action"},
      {"Button16", "Reset"},
      {"Button6", " ble_cmd_system_get_info"},
      {"Button2", "ble_cmd_gap_connect_direct"},
      {"Button3", "ble_cmd_connection_disconnect connection"},
      {"Button4", "ble_cmd_attclient_attribute_write  2"},
      {"Button5", "ble_cmd_attclient_attribute_write  0"},
      {"Button14", "ble_cmd_attclient_attribute_write  1"},
      {"Button15", " 0"},
      {"Button41", "Сброс скорости"},
  };
  // Captions are compared exactly, leading and double spaces included, and read as UTF-8 because
  // one is Cyrillic.
  for (const auto& [name, caption] : captions) {
    if (QPushButton* b = ButtonNamed(form, name)) {
      EXPECT_EQ(b->text(), QString::fromUtf8(caption));
    }
  }
  for (const DeviceCommandDef& def : kDeviceCommands) {
    // A command with an empty caption is passed over without looking for its button.
    if (*def.caption) {
      EXPECT_EQ(ButtonNamed(form, def.control)->text(), QString::fromUtf8(def.caption));
    }
  }
  EXPECT_EQ(form.connectionPanel()->Button1, ButtonNamed(form, "Button1"));
  auto* panel = form.findChild<ConnectionPanel*>();
  ASSERT_NE(panel, nullptr);
  // The station's supervision ticks every 20 s and its throughput every second, from start-up.
  Station& station = form.station();
  // Both times are optional and are dereferenced below, so they must be present first.
  ASSERT_TRUE(station.supervision().nextTickAtMs() && station.throughput().nextDueMs());
  // 20 s less 1 s is 19000 ms exactly, which holds only if both schedules count from the same
  // instant. The next check is an upper bound because the clock has moved on since then.
  EXPECT_EQ(*station.supervision().nextTickAtMs() - *station.throughput().nextDueMs(), 19000);
  EXPECT_LE(*station.throughput().nextDueMs() - form.clock().monotonicMs(), 1000);
  EXPECT_FALSE(panel->CheckBox1->isEnabled());
  EXPECT_EQ(panel->CheckBox2->text(), QStringLiteral("Reconnect"));
}

TEST_F(ConnectionPanelTest, OpenFailuresAndRefusedCommandsAreLoggedAndTheWindowGoesOn) {
  // Replaces the pseudo-terminal's path before the window is built, so that opening the port
  // fails.
  options.port = "/nonexistent/kalven6-port";
  TForm1 form(options);
  form.setClosePauseMs(0);
  ButtonNamed(form, "Button1")->click();
  // rfind with position 0 is a "starts with" test; the text after the prefix is left open.
  EXPECT_EQ(LastStatus(form).rfind("Error COM open (/nonexistent/kalven6-port): ", 0), 0u)
      << LastStatus(form);
  ButtonNamed(form, "Button20")->click();
  EXPECT_EQ(LastStatus(form).rfind("Ошибка Открытия COM порта 1 (", 0), 0u);
  // click() runs its handlers before it returns, so reaching this line shows that the box does not
  // hold up the handler until someone closes it.
  auto* box = form.findChild<QMessageBox*>(QStringLiteral("OpenFailureBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Ошибка Открытия COM порта 1"));
  box->close();
  ButtonNamed(form, "Button6")->click();
  EXPECT_EQ(LastStatus(form), "Error COM write (ble_cmd_system_get_info): port not open");
  ButtonNamed(form, "Button28")->click();
  EXPECT_EQ(LastStatus(form), "Error COM write (LED ON): port not open");
  // The outgoing log shows the command's bytes, 8 and then 2, even though the write was refused.
  EXPECT_EQ(form.station().logs().out.last(), "0006040500080002 [8] 0100 [2]");
}

TEST_F(ConnectionPanelTest, DeviceControlsWriteTheirCommandsOnThePort) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  ButtonNamed(form, "Button1")->click();
  ASSERT_TRUE(form.ComPort1().isOpen());
  auto* device = form.findChild<DevicePanel*>();
  ASSERT_NE(device, nullptr);
  // The step itself sends the first of the three expected commands; Button31 then sends the same
  // value again, which is why the first two are identical.
  device->spin("SpinEdit14")->stepUp();  // 3 -> 4
  ButtonNamed(form, "Button31")->click();
  ButtonNamed(form, "Button30")->click();  // 200 mA, sent as 20
  const std::vector<uint8_t> expected = {0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, 0xD3, 4,
                                         0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, 0xD3, 4,
                                         0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, 0xC8, 20};
  EXPECT_EQ(pty.read(expected.size(), 2000), expected);
}

// Typing into a device field: a number beyond the range becomes the nearest limit and is sent
// like any other change; an emptied field sends nothing.
TEST_F(ConnectionPanelTest, DeviceFieldsClampTypedNumbersAndIgnoreAnEmptiedField) {
  using Bytes = std::vector<uint8_t>;
  // These two arrays are commands short of their last byte, the argument. The helper below takes
  // its array by value, so appending to it leaves them unchanged for the next case.
  const Bytes ledCurrent = {0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, 0xC8};
  const Bytes rawByte = {0x00, 0x05, 0x04, 0x05, 0x00, 0x08, 0x00, 0x01};
  const auto with = [](Bytes head, uint8_t argument) {
    head.push_back(argument);
    return head;
  };
  // SpinEdit13 sends a tenth of its number: typing 2, 20, 205 sends 0, 2 and, once limited to 200,
  // 20. SpinEdit1 sends the number itself: 3, 30, then 255 in place of 300.
  const struct {
    const char* spin;
    QString typed;
    QString shown;
    std::vector<Bytes> sent;  // one command per keystroke that changed the number
  } cases[] = {
      {"SpinEdit13",
       "205",
       "200",
       {with(ledCurrent, 0), with(ledCurrent, 2), with(ledCurrent, 20)}},
      {"SpinEdit1", "300", "255", {with(rawByte, 3), with(rawByte, 30), with(rawByte, 255)}},
      {"SpinEdit14", "9", "7", {{0x00, 0x06, 0x04, 0x05, 0x00, 0x08, 0x00, 0x02, 0xD3, 7}}},
      {"SpinEdit13", "", "200", {}},
  };
  // A new window per case puts the fields back to their starting values. The pseudo-terminal is
  // shared, so bytes left unread by one case would turn up in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spin + (" \"" + c.typed.toStdString() + "\""));
    TForm1 form(options);
    form.setClosePauseMs(0);
    ButtonNamed(form, "Button1")->click();
    ASSERT_TRUE(form.ComPort1().isOpen());
    QSpinBox* spin = form.findChild<DevicePanel*>()->spin(c.spin);
    // Selecting everything lets one Backspace empty the field, and that must send nothing by
    // itself.
    spin->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(spin, &erase);
    for (const QChar ch : c.typed) {
      // The key code is worked out from the character, so the typed text may hold digits only.
      QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier,
                    QString(ch));
      QCoreApplication::sendEvent(spin, &key);
    }
    // Return ends the edit: the emptied field shows 200 again, and no case expects a further
    // command from it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(spin, &enter);
    EXPECT_EQ(spin->text(), c.shown);
    Bytes expected;
    for (const Bytes& command : c.sent)
      expected.insert(expected.end(), command.begin(), command.end());
    EXPECT_EQ(pty.read(expected.size(), 2000), expected);
    // For the emptied field the read above expects zero bytes, so this is the check that shows
    // nothing was sent. In the other cases it catches an extra command after the expected ones.
    EXPECT_EQ(pty.read(1, 100), Bytes{}) << "nothing more";
  }
}

TEST_F(ConnectionPanelTest, ConnectYesNoTogglesTheSupervisionBox) {
  TForm1 form(options);
  form.setClosePauseMs(0);
  auto* panel = form.findChild<ConnectionPanel*>();
  // The port is never opened here: the button flips the box without a connection, and a second
  // click flips it back.
  panel->Button21->click();
  EXPECT_TRUE(panel->CheckBox1->isChecked());
  panel->Button21->click();
  EXPECT_FALSE(panel->CheckBox1->isChecked());
}

}  // namespace
}  // namespace kalven6
