/*
 * Runs the Python analyser script on a CSV or HTML file and returns its standard output parsed as
 * JSON, failing the current test when the script runs past a minute or exits with an error.
 */
#include "support/Analyse.h"

#include <QProcess>
#include <QtTest>

namespace {

QJsonDocument Analyser(const char *genre, const QString &chemin) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(CARTULANE_SOURCE_DIR "/tests/support/analyser.py"),
             QString::fromLatin1(genre), chemin});
    const bool fini = p.waitForFinished(60000);
    const QByteArray sortie = p.readAllStandardOutput();
    // QVERIFY2 returns on failure, so the lambda keeps that return out of this function; the test
    // is marked failed and the output read is still parsed.
    [&] {
        QVERIFY2(fini && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
    }();
    return QJsonDocument::fromJson(sortie);
}

} // namespace

QJsonDocument AnalyserCsv(const QString &chemin) {
    return Analyser("csv", chemin);
}

QJsonDocument AnalyserHtml(const QString &chemin) {
    return Analyser("html", chemin);
}
