#pragma once

#include <QString>

enum class ResultatConversion { Ok, FormatNonReconnu, Erreur };

// Name of the converted file: the path less its ".ctn" extension, then " 1.ctn".
QString NomConverti(const QString &source);

// Packs a 1.0 catalogue (plain text beginning with "Cartulane") into NomConverti(source).
// The source file is never changed.
ResultatConversion ConvertirCatalogue(const QString &source, QString *nouveauNom = nullptr);
