#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class General;

// The settings files share one layout: a single line of comma-separated values ended by
// CR LF, strings between double quotes with nothing escaped, integers in decimal.

// Values of one line: spaces before a value are skipped; a value that begins with a
// double quote ends at the next one (anything up to the following comma is dropped); any
// other ends at the next comma or the line end. A value written as nothing (two commas
// side by side, or a comma at the end) comes back as a null string; a quoted value, even
// "", as a non-null one.
QStringList LireValeursLigne(const QString &ligne);

// A string value as written: between double quotes. A string holding a double quote or a
// line break cannot be carried by the layout and is written as "" instead; the value in
// memory is left whole.
QString ChaineEntreGuillemets(const QString &texte);

// First line of a settings file, decoded (Windows-1252 or UTF-8); empty when the file is
// missing or unreadable.
QString LirePremiereLigne(const QString &chemin);

// Replaces the file with these bytes once they are all written: a failure leaves the old
// file whole. Returns false on failure.
bool RemplacerFichier(const QString &chemin, const QByteArray &octets);

// One line of the layout, encoded, with its CR LF.
QByteArray OctetsLigne(const QString &ligne);

QString CheminParaOpt(const QString &dossierParametres);
QString CheminRecPathOpt(const QString &dossierParametres);

// Folder of the settings files: the program's folder when writable, else the user's
// configuration folder (created). Needs the application object.
QString DossierParametresParDefaut();

// Reads para.opt into the seven values; a value that is missing or unreadable leaves the
// one held (General starts with the defaults).
void LireParametres(General &general);
// Writes para.opt anew (CRLF, quoted strings, decimal integers). Returns false on failure.
bool EcrireParametres(const General &general);
