/*
 * Runs the command-line tool as a child process under a fixed locale and time zone, and gathers
 * its two output streams and exit code into a SortieCli.
 */
#include "support/LigneCommande.h"

#include <QProcess>
#include <QProcessEnvironment>

QStringList SortieCli::lignes() const {
    QStringList l = texte().split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

SortieCli LancerCli(const QStringList &arguments, const QString &locale, const QString &dossier) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
    p.setProcessEnvironment(env);
    if (!dossier.isEmpty())
        p.setWorkingDirectory(dossier);
    p.start(QStringLiteral(CARTULANE_CLI), arguments);
    SortieCli s;
    // After 120 s without ending, the result keeps code -1 and empty outputs.
    if (!p.waitForFinished(120000))
        return s;
    s.sortie = p.readAllStandardOutput();
    s.erreurs = p.readAllStandardError();
    // After a crash the exit code means nothing, so code stays -1.
    if (p.exitStatus() == QProcess::NormalExit)
        s.code = p.exitCode();
    return s;
}
