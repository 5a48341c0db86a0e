// The device command controls: one button per command of the command table and the spin edits
// whose values some commands send. A button click or a change of a spin edit's value sends one
// command to the device's command attribute.
#pragma once

#include <QGroupBox>
#include <QSpinBox>

#include "device/device_commands.h"
#include "link/module_link.h"

namespace kalven6 {

class DevicePanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit DevicePanel(ModuleLink& link, QWidget* parent = nullptr);

  // The spin edit by its name ("SpinEdit13"); null for an unknown name.
  QSpinBox* spin(const char* name) const;

 private:
  void send(const DeviceCommandDef& def, int value);

  ModuleLink& link_;
};

}  // namespace kalven6
