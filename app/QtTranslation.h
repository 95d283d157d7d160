#pragma once

// Qt's own texts (the print and file dialogs, the standard buttons, the command line's errors) in
// Russian, as the whole program speaks: Qt's translation of qtbase from the system's translations
// folder, installed on the application object that exists. The program's own captions, the
// design's English ones ("Warning", "Confirm") among them, are its own and stay. Returns false
// when the translation is not installed on the system.
bool InstallQtTranslation();
