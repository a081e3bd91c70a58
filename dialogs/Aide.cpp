#include "dialogs/Aide.h"

#include "application/Dialogues.h"

#include <QCoreApplication>
#include <QUrl>

void OuvrirAide(Dialogues &dialogues) {
    // A missing page or viewer is reported, if at all, by the desktop's viewer.
    dialogues.ouvrirUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                            QStringLiteral("/Aide/Aide.htm")));
}
