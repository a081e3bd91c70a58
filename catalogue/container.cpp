#include "catalogue/container.h"

int CompresserOctets(QByteArray &, int) { return 0; }
int DecompresserOctets(QByteArray &, qint64) { return 0; }
ResultatConteneur CompresserFichier(const QString &, const QString &, int) { return {}; }
ResultatConteneur DecompresserFichier(const QString &, const QString &) { return {}; }
