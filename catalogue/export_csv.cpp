#include "catalogue/export_csv.h"

#include "catalogue/model.h"
#include "search/vues_fiche.h"

namespace {

bool EstFormule(QStringView texte) {
    if (texte.isEmpty())
        return false;
    switch (texte.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

bool AGuillemeter(QStringView texte) {
    for (const QChar c : texte)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return true;
    return false;
}

} // namespace

void EcrivainCsv::entete() {
    sortie_.brut(QLatin1String("\xEF\xBB\xBF"));
    sortie_.brut(QLatin1String("Source;Dossier;Nom;Taille (Ko);Date\r\n"));
}

void EcrivainCsv::champ(QStringView texte) {
    const bool formule = EstFormule(texte);
    if (!formule && !AGuillemeter(texte)) {
        sortie_.texte(texte);
        return;
    }
    sortie_.brut('"');
    if (formule)
        sortie_.brut('\'');
    qsizetype debut = 0;
    for (qsizetype i; (i = texte.indexOf(QLatin1Char('"'), debut)) >= 0; debut = i + 1) {
        sortie_.texte(texte.mid(debut, i + 1 - debut));
        sortie_.brut('"');
    }
    sortie_.texte(texte.mid(debut));
    sortie_.brut('"');
}

void EcrivainCsv::ligne(QStringView source, QStringView dossier, QStringView nom,
                        QStringView taille, QStringView date) {
    champ(source);
    sortie_.brut(';');
    champ(dossier);
    sortie_.brut(';');
    champ(nom);
    sortie_.brut(';');
    champ(taille);
    sortie_.brut(';');
    champ(date);
    sortie_.brut(QLatin1String("\r\n"));
}

void EcrivainCsv::fiche(QStringView fiche) {
    const VuesFiche v = DecouperVues(fiche);
    const qsizetype finCle = LongueurCleDossier(fiche);
    // A record without " : " before its folder's end has no source.
    qsizetype finSource = fiche.indexOf(QLatin1String(" : "));
    if (finSource > finCle)
        finSource = -1;
    const qsizetype debutChemin = finSource < 0 ? 0 : qMin(finSource + 3, finCle);
    ligne(fiche.left(qMax<qsizetype>(finSource, 0)), fiche.mid(debutChemin, finCle - debutChemin),
          v.nom, v.taille, v.date);
}
