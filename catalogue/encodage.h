#pragma once

#include <QByteArray>
#include <QString>

// The program's text files are Windows-1252 when every character fits, UTF-8 otherwise;
// read as UTF-8 when the whole text is valid UTF-8, as Windows-1252 otherwise.
QByteArray EncoderTexte(const QString &texte);
QString DecoderTexte(const QByteArray &octets);
bool EstUtf8Valide(const char *octets, qsizetype taille);
// Decodes one line, given whether the whole text was found to be UTF-8.
QString DecoderLigne(const char *octets, qsizetype taille, bool utf8);
