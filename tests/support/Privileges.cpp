#include "support/Privileges.h"

#include <QFile>
#include <QtGlobal>
#include <unistd.h>

namespace {

constexpr uid_t kPersonne = 65534;

} // namespace

SansDroitsAdministrateur::SansDroitsAdministrateur(const QString &dossierConfie) {
    if (::geteuid() != 0)
        return;
    if (!dossierConfie.isEmpty() &&
        ::chown(QFile::encodeName(dossierConfie).constData(), kPersonne, kPersonne) != 0)
        qFatal("chown %s", qPrintable(dossierConfie));
    if (::setegid(kPersonne) != 0 || ::seteuid(kPersonne) != 0)
        qFatal("seteuid");
    actif_ = true;
}

SansDroitsAdministrateur::~SansDroitsAdministrateur() {
    if (actif_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
        qFatal("seteuid");
}
