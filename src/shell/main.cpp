/*
 * Starts the Qt application, takes the module port from the command line, shows the main form and
 * runs the event loop; an exception caught here is shown in a message box.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <exception>

#include "shell/qt/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kalven6-station"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("KALVEN6 monitoring station"));
  parser.addHelpOption();
  const QCommandLineOption portOption(
      QStringLiteral("port"), QStringLiteral("Module serial port (a COM name or device path)."),
      QStringLiteral("NAME"), QStringLiteral("COM3"));
  parser.addOption(portOption);
  // This call ends the program itself for --help or an unknown option, so no form is made then.
  parser.process(app);

  kalven6::LaunchOptions options;
  options.port = parser.value(portOption).toStdString();

  try {
    kalven6::TForm1 form(options);
    form.show();
    return app.exec() == 0 ? 0 : 0;
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("KALVEN6"), QString::fromUtf8(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QStringLiteral("KALVEN6"), QString());
  }
  return 0;
}
