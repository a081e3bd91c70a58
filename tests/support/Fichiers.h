#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, or siAbsent when it cannot be read.
QByteArray LireFichier(const QString &chemin, const QByteArray &siAbsent = QByteArray());

// Writes the bytes as the whole content of the file; fails the running test otherwise.
void EcrireFichier(const QString &chemin, const QByteArray &octets);

// A container as a catalogue file holds it: the length L, then the text packed by compress2
// at level 9. A zlib failure fails the running test (the result is then empty).
QByteArray Conteneur(const QByteArray &texte);
// Writes that container as the whole content of the file.
void EcrireConteneur(const QString &chemin, const QByteArray &texte);
