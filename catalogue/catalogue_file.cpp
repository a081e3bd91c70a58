#include "catalogue/catalogue_file.h"

QString FichierTempDe(const QString &fichierCourant) { return fichierCourant + QLatin1String("tmp"); }
ResultatLecture LireCatalogue(Catalogue &, const QString &, Contexte &) { return ResultatLecture::Echec; }
bool EcrireCatalogue(const Catalogue &, const QString &, Contexte &) { return false; }
