#include "cli/verrou.h"

#include "cli/console.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Long enough for the other writer to end a small change, short enough for a script.
constexpr int kAttenteMs = 5000;

// The lock of a catalogue whose folder cannot be written: in the runtime folder, named
// after the catalogue's canonical path (its folder's, for a catalogue not created yet).
QString CheminRepli(const QString &fichier) {
    const QFileInfo info(fichier);
    QString canonique = info.canonicalFilePath();
    if (canonique.isEmpty())
        canonique = QDir(info.absolutePath()).canonicalPath() + QLatin1Char('/') + info.fileName();
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QLatin1String("/cartulane-") +
           QString::fromLatin1(
               QCryptographicHash::hash(canonique.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QLatin1String(".lock");
}

} // namespace

bool VerrouCatalogue::essayer(const QString &chemin) {
    verrou_ = std::make_unique<QLockFile>(chemin);
    // Only a dead holder makes a lock stale, however long an add runs.
    verrou_->setStaleLockTime(0);
    return verrou_->tryLock(kAttenteMs);
}

bool VerrouCatalogue::prendre(Console &console) {
    // Nothing can be written in a folder that does not exist: the save reports it.
    if (!QFileInfo(QFileInfo(fichier_).absolutePath()).isDir())
        return true;
    if (essayer(fichier_ + QLatin1String(".lock")))
        return true;
    if (verrou_->error() != QLockFile::LockFailedError && essayer(CheminRepli(fichier_)))
        return true;
    if (verrou_->error() == QLockFile::LockFailedError)
        console.echec(QStringLiteral("Cartulane - Catalogue occupé"),
                      QStringLiteral("Le catalogue ") + fichier_ +
                          QStringLiteral(" est en cours de modification par un autre "
                                         "programme.\nRéessayez quand il aura fini."));
    else
        console.echec(QStringLiteral("Cartulane - Catalogue occupé"),
                      QStringLiteral("Impossible de réserver le catalogue ") + fichier_ +
                          QStringLiteral(" pour le modifier."));
    verrou_.reset();
    return false;
}
