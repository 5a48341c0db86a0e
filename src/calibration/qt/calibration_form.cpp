#include "calibration/qt/calibration_form.h"

namespace kalven6 {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Калибровка линеаризации"));
  resize(480, 360);
}

}  // namespace kalven6
