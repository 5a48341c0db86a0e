// The language of the window's texts for the run. Russian is the station's own: the texts in the
// sources, with Qt's own texts (standard buttons, file dialogs) from Qt's Russian catalogue. Other
// languages are translations built from translations/*.ts and embedded in the program.
#pragma once

#include <QString>

namespace kalven6 {

// Installs the translation for `code` ("en"), or Qt's Russian texts alone for "ru", before the
// windows are built (texts already shown stay as they are); false for a language the station does
// not have.
bool InstallLanguage(const QString& code);

}  // namespace kalven6
