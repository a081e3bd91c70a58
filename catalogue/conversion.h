#pragma once

#include <QString>

enum class ResultatConversion {
    Ok,
    FormatNonReconnu, // the file does not begin with "Cartulane"; nothing created
    Erreur            // missing, unreadable or empty file, or target not written
};

// Name of the converted file: the path less a final ".ctn" (any case), then " 1.ctn"; a
// path without that extension keeps its whole name ("cd.txt" gives "cd.txt 1.ctn").
QString NomConverti(const QString &source);

// Packs a 1.0 catalogue (plain text beginning with "Cartulane") unchanged into
// NomConverti(source), replacing an existing file of that name only once the new one is
// complete. The source file is never changed. The path is taken as given (the caller
// trims it). nouveauNom, when given, receives the target's name.
ResultatConversion ConvertirCatalogue(const QString &source, QString *nouveauNom = nullptr);
