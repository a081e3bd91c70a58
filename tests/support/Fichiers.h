#pragma once

#include <QByteArray>
#include <QString>
#include <sys/resource.h>

// The whole content of a file, or siAbsent when it cannot be read.
QByteArray LireFichier(const QString &chemin, const QByteArray &siAbsent = QByteArray());

// Writes the bytes as the whole content of the file; fails the running test otherwise.
void EcrireFichier(const QString &chemin, const QByteArray &octets);

// What compress2 gives for the text at level 9. A zlib failure fails the running test (the
// result is then empty).
QByteArray Compress2(const QByteArray &texte);
// A container as a catalogue file holds it: the length L, then the text packed by compress2
// at level 9. A zlib failure fails the running test (the result is then empty).
QByteArray Conteneur(const QByteArray &texte);
// Writes that container as the whole content of the file.
void EcrireConteneur(const QString &chemin, const QByteArray &texte);

// Files written while it lives cannot grow past the limit, as on a full disk: writes then
// fail with EFBIG instead of raising SIGXFSZ, whatever the privileges of the test.
class LimiteTailleFichier {
public:
    explicit LimiteTailleFichier(rlim_t octets);
    ~LimiteTailleFichier();
    LimiteTailleFichier(const LimiteTailleFichier &) = delete;
    LimiteTailleFichier &operator=(const LimiteTailleFichier &) = delete;

private:
    rlimit avant_{};
    void (*signal_)(int) = nullptr;
};
