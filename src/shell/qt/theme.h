// The look of the whole application for the run: light (the platform's own style and palette, as
// the station has always looked) or dark (the Fusion style with a dark palette, for a dark room).
// The chart follows the palette with colours of its own (chart/qt/chart_colours.h).
#pragma once

#include <QString>
#include <optional>

namespace kalven6 {

enum class Theme { Light, Dark };

// "light" or "dark"; nullopt for anything else.
std::optional<Theme> ParseTheme(const QString& name);

// Sets the application's style and palette; every window follows at once.
void ApplyTheme(Theme theme);
Theme CurrentTheme();

}  // namespace kalven6
