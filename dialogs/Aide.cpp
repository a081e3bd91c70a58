/*
 * Finds the help page and opens it. CheminAide returns the first candidate path that exists, and
 * OuvrirAide hands the page to the desktop, falling back on frmAide only for a file that exists.
 */
#include "dialogs/Aide.h"

#include "application/Dialogues.h"
#include "dialogs/frmAide.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString CheminAide(const QString &dossierProgramme) {
    const QDir dossier(dossierProgramme);
    const QString aCote = dossier.filePath(QStringLiteral("Aide/Aide.htm"));
    if (QFileInfo::exists(aCote))
        return aCote;
    // Relative to the program, so that any prefix and a staged installation work alike.
    const QString installe =
        QDir::cleanPath(dossier.filePath(QStringLiteral("../share/cartulane/Aide/Aide.htm")));
    // When neither file exists, the path beside the program is returned, and OuvrirAide then stays
    // silent.
    return QFileInfo::exists(installe) ? installe : aCote;
}

void OuvrirAide(Dialogues &dialogues, const QString &page) {
    if (dialogues.ouvrirUrl(QUrl::fromLocalFile(page)) || !QFileInfo::exists(page))
        return;
    frmAide::Montrer(dialogues, page, QApplication::activeWindow());
}
