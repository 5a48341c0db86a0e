// What counts as a text left in English in the Russian window. The station's texts are Russian in
// the sources; English stays only where it is the station's own name for a control (buttons named
// after the control or the filter they run, the cursor modes, "Connect yes/no"), listed here, and
// the texts the core's tables define in English (series names and titles, module messages, device
// command captions, the cursor read-outs "VCNL=..."), which the window tests take from those
// tables. "OK" is what Qt's Russian catalogue calls its button too, and a file type named by its
// format ("CSV (*.csv)") reads the same in both languages.
#pragma once

#include <QString>
#include <QStringList>

namespace kalven6::testing {

inline const QStringList& StationEnglishCaptions() {
  static const QStringList captions = {QStringLiteral("TIMER Tune"),
                                       QStringLiteral("ZoomX"),
                                       QStringLiteral("ZoomXY"),
                                       QStringLiteral("Move"),
                                       QStringLiteral("Scale"),
                                       QStringLiteral("CursorMode"),
                                       QStringLiteral("CLEAR"),
                                       QStringLiteral("Clear"),
                                       QStringLiteral("Button25"),
                                       QStringLiteral("Redraw"),
                                       QStringLiteral("Play/Stop"),
                                       QStringLiteral("Play"),
                                       QStringLiteral("Stop"),
                                       QStringLiteral("Page 9999 of 9999"),
                                       QStringLiteral("Full Screen"),
                                       QStringLiteral("Connect yes/no"),
                                       QStringLiteral("Reconnect"),
                                       QStringLiteral("Action"),
                                       QStringLiteral("Connect"),
                                       QStringLiteral("Close"),
                                       QStringLiteral("Open"),
                                       QStringLiteral("Set"),
                                       QStringLiteral("ClearBuffer"),
                                       QStringLiteral("Init Filtr VCNL"),
                                       QStringLiteral("Init Filtr ARU"),
                                       QStringLiteral("ADD"),
                                       QStringLiteral("FILTR"),
                                       QStringLiteral("S10 (from S16)"),
                                       QStringLiteral("Filtr_lin S14"),
                                       QStringLiteral("Button12"),
                                       QStringLiteral("Button17"),
                                       QStringLiteral("Button26"),
                                       QStringLiteral("Send"),
                                       QStringLiteral("Start"),
                                       QStringLiteral("REM"),
                                       QStringLiteral("IN:"),
                                       QStringLiteral("OUT:"),
                                       QStringLiteral("ADD Point[0]"),
                                       QStringLiteral("KALVEN6 v.2019.01.10 (16Hz)"),
                                       QStringLiteral("Form2"),
                                       QStringLiteral("Reset"),
                                       QStringLiteral("GLOBAL_DATA_LEN"),
                                       QStringLiteral("OK"),
                                       QStringLiteral("CSV (*.csv)"),
                                       QStringLiteral("BDF+ (*.bdf)")};
  return captions;
}

inline bool HasCyrillic(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F) return true;
  return false;
}

// Words in Latin letters (two or more in a row) and not one Cyrillic letter: "Fit to view", not
// "Δt (B − A)", "%1×" or "Redraw: сдвиг c".
inline bool IsEnglishOnly(const QString& text) {
  if (HasCyrillic(text)) return false;
  int run = 0;
  for (const QChar c : text) {
    const bool latin = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    run = latin ? run + 1 : 0;
    if (run == 2) return true;
  }
  return false;
}

}  // namespace kalven6::testing
