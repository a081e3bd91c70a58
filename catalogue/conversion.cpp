#include "catalogue/conversion.h"

QString NomConverti(const QString &source) { return source; }
ResultatConversion ConvertirCatalogue(const QString &, QString *) { return ResultatConversion::Erreur; }
