/*
 * Drops root for tests: for a scope, by changing only the effective ids in this process, or for
 * good, in a forked child that runs the case and reports through its exit status.
 */
#include "support/Privileges.h"

#include <QFile>
#include <QtTest>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kPersonne = 65534;

} // namespace

SansDroitsAdministrateur::SansDroitsAdministrateur() {
    if (::geteuid() != 0)
        return;
    // Group before user: once the effective user is no longer root, setegid would be refused; the
    // destructor restores in the reverse order.
    if (::setegid(kPersonne) != 0 || ::seteuid(kPersonne) != 0)
        qFatal("seteuid");
    actif_ = true;
}

SansDroitsAdministrateur::~SansDroitsAdministrateur() {
    if (actif_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
        qFatal("seteuid");
}

bool EnUtilisateurOrdinaire(const QString &dossierConfie, const std::function<void()> &cas) {
    if (::geteuid() != 0) {
        cas();
        return !QTest::currentTestFailed();
    }
    // The folder is handed to nobody, so the child can still write there.
    if (::chown(QFile::encodeName(dossierConfie).constData(), kPersonne, kPersonne) != 0)
        return false;
    // Flushed before fork so buffered output is not written twice, once by each process.
    std::fflush(stdout);
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return false;
    if (enfant == 0) {
        if (::setgid(kPersonne) != 0 || ::setuid(kPersonne) != 0)
            ::_exit(2);
        cas();
        std::fflush(stdout);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int statut = 0;
    return ::waitpid(enfant, &statut, 0) == enfant && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}
