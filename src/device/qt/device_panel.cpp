/*
 * Builds the device controls from the command and spin tables and turns clicks and value changes
 * into command writes. The constructor creates the spin edits first, then walks the command rows,
 * looks up each row's spin edit among the panel's children and connects the signals. The handlers
 * end in send, which encodes the row with its value and passes the bytes to the link.
 */
#include "device/qt/device_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cstring>

#include "base/qt/caption.h"
#include "base/qt/clamping_spin_box.h"
#include "base/qt/named_control.h"
#include "device/device_commands.h"

namespace kalven6 {

namespace {

constexpr int kColumns = 4;

}  // namespace

DevicePanel::DevicePanel(ModuleLink& link, QWidget* parent)
    : QGroupBox(tr("Устройство"), parent), link_(link) {
  setObjectName(QStringLiteral("DevicePanel"));
  // Design-time values are set before any change handler is connected: start-up sends nothing.
  for (const DeviceSpinDef& def : kDeviceSpins) {
    auto* box = NewNamed<ClampingSpinBox>(def.name, this);
    box->setAccessibleName(Caption(def.spoken));
    box->setToolTip(box->accessibleName());
    // The range goes in before the value: a QSpinBox starts at 0 to 99 and would clamp a default
    // outside that.
    box->setRange(def.minimum, def.maximum);
    box->setSingleStep(def.step);
    box->setValue(def.defaultValue);
  }

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  int cell = 0;
  // Fills the grid row by row: cell 5 lands in row 1, column 1.
  auto place = [&](QWidget* w) {
    grid->addWidget(w, cell / kColumns, cell % kColumns);
    ++cell;
  };
  for (const DeviceCommandDef& def : kDeviceCommands) {
    QSpinBox* box = def.spin ? spin(def.spin) : nullptr;
    // Compares the text, since equal names in the table need not share one pointer.
    const bool spinOnly = box && std::strcmp(def.control, def.spin) == 0;
    if (spinOnly) {
      // The field's own command: each change of its value sends it.
      const char* label = SpinDef(def.spin).label;
      if (*label) place(new QLabel(Caption(label), this));
    }
    if (box) {
      place(box);
      connect(box, &QSpinBox::valueChanged, this, [this, &def](int value) { send(def, value); });
    }
    if (spinOnly) continue;
    auto* button = NewNamed<QPushButton>(def.control, Caption(def.caption), this);
    place(button);
    // A button sends the value its field shows now.
    connect(button, &QPushButton::clicked, this,
            [this, &def, box] { send(def, box ? box->value() : 0); });
  }
}

QSpinBox* DevicePanel::spin(const char* name) const {
  return findChild<QSpinBox*>(QString::fromLatin1(name));
}

void DevicePanel::send(const DeviceCommandDef& def, int value) {
  // A spin edit's own command has an empty caption, so a refused write is logged under its command
  // name.
  const char* what = *def.caption ? def.caption : def.command;
  SendDeviceCommand(link_, what, BuildDeviceCommand(def, value).span());
}

}  // namespace kalven6
