#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, or siAbsent when it cannot be read.
QByteArray LireFichier(const QString &chemin, const QByteArray &siAbsent = QByteArray());

// Writes the bytes as the whole content of the file; fails the running test otherwise.
void EcrireFichier(const QString &chemin, const QByteArray &octets);
