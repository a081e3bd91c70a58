#pragma once

#include <QString>
#include <QStringList>

class General;

// Values of one line of para.opt or RecPath.opt: a value that begins with a double
// quote ends at the next one; any other ends at the next comma or the line end.
QStringList LireValeursLigne(const QString &ligne);

// Folder of the settings files: the program's folder when writable, else the user's
// configuration folder.
QString DossierParametresParDefaut();

// Reads para.opt into the seven values; missing or unreadable values keep the defaults.
void LireParametres(General &general);
// Writes para.opt anew (CRLF, quoted strings, decimal integers). Returns false on failure.
bool EcrireParametres(const General &general);
