/*
 * Test helpers that read and write whole files, build the length-prefixed zlib container a
 * catalogue file holds, and cap written file sizes for a scope. Failures go through QVERIFY,
 * QCOMPARE or QTest::qFail, so they fail the running test instead of throwing.
 */
#include "support/Fichiers.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <zlib.h>

QByteArray LireFichier(const QString &chemin, const QByteArray &siAbsent) {
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : siAbsent;
}

void EcrireFichier(const QString &chemin, const QByteArray &octets) {
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(fichier.write(octets), octets.size());
}

QByteArray Compress2(const QByteArray &texte) {
    // compressBound is the largest output compress2 can give for this input, so one buffer is
    // enough; compress2 then sets taille to the real size, used by resize below.
    uLongf taille = compressBound(uLong(texte.size()));
    QByteArray paquet(qsizetype(taille), '\0');
    const int code = compress2(reinterpret_cast<Bytef *>(paquet.data()), &taille,
                               reinterpret_cast<const Bytef *>(texte.constData()),
                               uLong(texte.size()), Z_BEST_COMPRESSION);
    if (code != Z_OK) {
        QTest::qFail("compress2", __FILE__, __LINE__);
        return QByteArray();
    }
    paquet.resize(qsizetype(taille));
    return paquet;
}

QByteArray Conteneur(const QByteArray &texte) {
    const QByteArray paquet = Compress2(texte);
    if (paquet.isEmpty())
        return QByteArray();
    QByteArray longueur(4, '\0');
    // The uncompressed length comes first as four little-endian bytes: a 5-byte text gives 05 00
    // 00 00 before the packed bytes.
    qToLittleEndian<qint32>(qint32(texte.size()), longueur.data());
    return longueur + paquet;
}

void EcrireConteneur(const QString &chemin, const QByteArray &texte) {
    EcrireFichier(chemin, Conteneur(texte));
}

LimiteTailleFichier::LimiteTailleFichier(rlim_t octets) {
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &avant_), 0);
    // SIGXFSZ is ignored, so a write past the limit fails with EFBIG instead of ending the
    // process; the old handler is put back by the destructor.
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant_;
    limite.rlim_cur = octets;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
}

LimiteTailleFichier::~LimiteTailleFichier() {
    ::setrlimit(RLIMIT_FSIZE, &avant_);
    std::signal(SIGXFSZ, signal_);
}
