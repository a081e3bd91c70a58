#include "scan/lecteurs.h"

QVector<Lecteur> ListerLecteurs() { return {}; }
bool LecteurPret(const QString &) { return false; }
