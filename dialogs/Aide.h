#pragma once

#include <QCoreApplication>
#include <QString>

class Dialogues;

// The help page: Aide/Aide.htm beside the program when it is there (a build folder), else
// share/cartulane/Aide/Aide.htm of the installation that holds the program. When neither
// exists, the path beside the program.
QString CheminAide(const QString &dossierProgramme = QCoreApplication::applicationDirPath());

// Opens the help page in the desktop's viewer. When the desktop cannot, the page is shown
// in the program's own help window, over the active window; a missing page stays silent.
void OuvrirAide(Dialogues &dialogues, const QString &page = CheminAide());
