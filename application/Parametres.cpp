/*
 * Reads and writes the one-line settings files. LirePremiereLigne gets the line from a file,
 * LireValeursLigne splits it, and LireParametres assigns the values by position to General's
 * fields. Writing goes the other way: values are formatted, joined by commas, encoded with CR LF
 * by OctetsLigne and written whole by RemplacerFichier. The order of values in LireParametres and
 * EcrireParametres must match.
 */
#include "application/Parametres.h"

#include "application/General.h"
#include "catalogue/encodage.h"
#include "catalogue/fichier_sur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A quoted value that holds nothing is still a value that was written: keep it apart
// from a value written as nothing (a null string).
QString ChaineVideEcrite() {
    // QLatin1String("") gives an empty but non-null QString, unlike QString().
    return QString(QLatin1String(""));
}

void LireEntier(const QStringList &valeurs, qsizetype position, int &cible) {
    bool ok = false;
    // A missing position gives a null string, and text that is not a decimal integer fails toInt;
    // either leaves cible unchanged. E.g. " 30 " reads as 30.
    const int valeur = valeurs.value(position).trimmed().toInt(&ok, 10);
    if (ok)
        cible = valeur;
}

void LireChaine(const QStringList &valeurs, qsizetype position, QString &cible) {
    // A null value, written as nothing, keeps the old string; a quoted empty one replaces it.
    if (position < valeurs.size() && !valeurs.at(position).isNull())
        cible = valeurs.at(position);
}

} // namespace

QStringList LireValeursLigne(const QString &ligne) {
    QStringList valeurs;
    const qsizetype n = ligne.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && ligne.at(i) == u' ')
            ++i;
        if (i < n && ligne.at(i) == u'"') {
            const qsizetype fin = ligne.indexOf(u'"', i + 1);
            const qsizetype finTexte = fin < 0 ? n : fin;
            QString valeur = ligne.mid(i + 1, finTexte - i - 1);
            // A zero-length mid can come back null; it is made non-null so that "" stays a written
            // value.
            valeurs.append(valeur.isNull() ? ChaineVideEcrite() : valeur);
            // An unclosed quote takes the rest of the line.
            i = fin < 0 ? n : fin + 1;
        } else {
            const qsizetype virgule = ligne.indexOf(u',', i);
            const qsizetype fin = virgule < 0 ? n : virgule;
            valeurs.append(fin > i ? ligne.mid(i, fin - i) : QString());
        }
        // Whatever follows a value up to the next comma is skipped. E.g. 3,,"b" gives 3, a null
        // value, then b; a trailing comma adds a final null value.
        const qsizetype virgule = ligne.indexOf(u',', i);
        if (virgule < 0)
            break;
        i = virgule + 1;
    }
    return valeurs;
}

QString ChaineEntreGuillemets(const QString &texte) {
    const bool transportable =
        !texte.contains(u'"') && !texte.contains(u'\r') && !texte.contains(u'\n');
    // A value the layout cannot carry still takes its place as "", so the line keeps its count and
    // order of values.
    return QLatin1Char('"') + (transportable ? texte : QString()) + QLatin1Char('"');
}

QString LirePremiereLigne(const QString &chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return QString();
    const QString texte = DecoderTexte(fichier.readAll());
    if (fichier.error() != QFileDevice::NoError)
        return QString();
    qsizetype fin = 0;
    // Stops at CR or LF, so CRLF, LF and CR endings all work, and a file without a line end gives
    // its whole text.
    while (fin < texte.size() && texte.at(fin) != u'\r' && texte.at(fin) != u'\n')
        ++fin;
    return texte.left(fin);
}

bool RemplacerFichier(const QString &chemin, const QByteArray &octets) {
    QSaveFile fichier(chemin);
    // A settings file may be writable in a folder that is not: then write it in place.
    fichier.setDirectWriteFallback(true);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    // A short write is cancelled so the old file stays as it was.
    if (fichier.write(octets) != octets.size()) {
        fichier.cancelWriting();
        return false;
    }
    return ValiderFichier(fichier);
}

QByteArray OctetsLigne(const QString &ligne) {
    return EncoderTexte(ligne + QLatin1String("\r\n"));
}

QString CheminParaOpt(const QString &dossierParametres) {
    return QDir(dossierParametres).filePath(QStringLiteral("para.opt"));
}

QString CheminRecPathOpt(const QString &dossierParametres) {
    return QDir(dossierParametres).filePath(QStringLiteral("RecPath.opt"));
}

QString DossierParametresParDefaut() {
    const QString dossierProgramme = QCoreApplication::applicationDirPath();
    // Settings go beside the program when that folder can be written.
    if (!dossierProgramme.isEmpty() && QFileInfo(dossierProgramme).isWritable())
        return dossierProgramme;
    const QString dossierConfiguration =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dossierConfiguration);
    return dossierConfiguration;
}

void LireParametres(General &general) {
    const QStringList valeurs =
        LireValeursLigne(LirePremiereLigne(CheminParaOpt(general.dossierParametres)));
    LireEntier(valeurs, 0, general.PositionSeparateur);
    LireChaine(valeurs, 1, general.DernierChemin);
    LireChaine(valeurs, 2, general.DerniereRecherche);
    LireEntier(valeurs, 3, general.LargeurColNom);
    LireEntier(valeurs, 4, general.LargeurColTaille);
    LireEntier(valeurs, 5, general.LargeurColDate);
    LireEntier(valeurs, 6, general.LargeurColChemin);
}

bool EcrireParametres(const General &general) {
    const QStringList valeurs{QString::number(general.PositionSeparateur),
                              ChaineEntreGuillemets(general.DernierChemin),
                              ChaineEntreGuillemets(general.DerniereRecherche),
                              QString::number(general.LargeurColNom),
                              QString::number(general.LargeurColTaille),
                              QString::number(general.LargeurColDate),
                              QString::number(general.LargeurColChemin)};
    return RemplacerFichier(CheminParaOpt(general.dossierParametres),
                            OctetsLigne(valeurs.join(QLatin1Char(','))));
}
