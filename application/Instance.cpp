/*
 * Keeps one running copy per settings folder by a lock file taken once and held, and refuses the
 * launch with an error box when another copy has it.
 */
#include "application/Instance.h"

#include "application/Dialogues.h"

#include <QDir>

VerrouInstance::VerrouInstance(const QString &dossierParametres)
    : verrou_(QDir(dossierParametres).filePath(QStringLiteral("cartulane.lock"))) {
    // A running copy holds its lock for hours: only a dead owner makes it stale.
    verrou_.setStaleLockTime(0);
}

bool VerrouInstance::acquerir() {
    // A lock already held counts as taken, so calling again is harmless; tryLock(0) does not wait.
    if (verrou_.isLocked() || verrou_.tryLock(0))
        return true;
    // Only a lock held by another process refuses; any other error lets the program run.
    return verrou_.error() != QLockFile::LockFailedError;
}

bool LancementAutorise(VerrouInstance &verrou, Dialogues &dialogues) {
    if (verrou.acquerir())
        return true;
    dialogues.message(nullptr, QStringLiteral("Cartulane - Erreur de chargement..."),
                      QStringLiteral("Impossible de lancer Cartulane car il est déjà ouvert\n"
                                     "vérifiez qu'il n'est pas réduit dans la barre des tâches."),
                      Dialogues::Erreur);
    return false;
}
