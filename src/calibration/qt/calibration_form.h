// The linearization-calibration window. It exists from start-up and stays hidden until the menu
// shows it.
#pragma once

#include <QWidget>

namespace kalven6 {

class TForm2 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
};

}  // namespace kalven6
