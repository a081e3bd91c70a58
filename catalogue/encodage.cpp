#include "catalogue/encodage.h"

QByteArray EncoderTexte(const QString &texte) { return texte.toUtf8(); }
QString DecoderTexte(const QByteArray &octets) { return QString::fromUtf8(octets); }
bool EstUtf8Valide(const char *, qsizetype) { return true; }
QString DecoderLigne(const char *octets, qsizetype taille, bool) { return QString::fromUtf8(octets, taille); }
