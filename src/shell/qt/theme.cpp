/*
 * Switches the whole application between the look it started with and a dark one. ApplyTheme()
 * saves the starting look before its first change, sets a style and then a palette, and notes the
 * choice for CurrentTheme(). It works on the QApplication's style and palette, so the application
 * object has to exist first.
 */
#include "shell/qt/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace kalven6 {

namespace {

struct Look {
  QString style;
  QPalette palette;
};

// The look the application had before the first change, to come back to.
const Look& PlatformLook() {
  // Filled once, on the first call. The style is kept by name because QApplication deletes the old
  // style object when another is set, so a pointer would dangle.
  static const Look look{QApplication::style()->name(), QApplication::palette()};
  return look;
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), dim(130, 130, 130);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, dim);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(58, 58, 62));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(255, 110, 110));
  p.setColor(QPalette::Light, QColor(80, 80, 84));
  p.setColor(QPalette::Midlight, QColor(66, 66, 70));
  p.setColor(QPalette::Mid, QColor(40, 40, 42));
  p.setColor(QPalette::Dark, QColor(22, 22, 24));
  p.setColor(QPalette::Shadow, QColor(0, 0, 0));
  p.setColor(QPalette::Highlight, QColor(42, 110, 190));
  p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  p.setColor(QPalette::Link, QColor(110, 170, 255));
  p.setColor(QPalette::LinkVisited, QColor(180, 140, 255));
  // Setting a role without a group sets it for every group, so the disabled colours must come
  // after the general ones or they would be overwritten.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
    p.setColor(QPalette::Disabled, role, dim);
  p.setColor(QPalette::Disabled, QPalette::Button, window);
  return p;
}

// Starts as Light because the untouched platform look is what Light restores.
Theme current = Theme::Light;

}  // namespace

// The match is exact, case included: "Dark" gives nullopt.
std::optional<Theme> ParseTheme(const QString& name) {
  if (name == QStringLiteral("light")) return Theme::Light;
  if (name == QStringLiteral("dark")) return Theme::Dark;
  return std::nullopt;
}

void ApplyTheme(Theme theme) {
  // Needed on the dark path too, although unused there: once the style has changed, the platform's
  // look could no longer be read.
  const Look& platform = PlatformLook();
  if (theme == Theme::Dark) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The palette follows the style because setting a style puts the application's palette back to
    // its defaults.
    QApplication::setPalette(DarkPalette());
  } else {
    QApplication::setStyle(QStyleFactory::create(platform.style));
    QApplication::setPalette(platform.palette);
  }
  current = theme;
}

Theme CurrentTheme() {
  return current;
}

}  // namespace kalven6
