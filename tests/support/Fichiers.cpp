#include "support/Fichiers.h"

#include <QFile>
#include <QtTest>

QByteArray LireFichier(const QString &chemin, const QByteArray &siAbsent) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : siAbsent;
}

void EcrireFichier(const QString &chemin, const QByteArray &octets) {
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(fichier.write(octets), octets.size());
}
