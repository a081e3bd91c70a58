#include "catalogue/export_csv.h"

#include "catalogue/coupe_fiche.h"
#include "catalogue/encodage.h"

#include <cstring>

namespace {

bool EstFormule(QByteArrayView texte) {
    if (texte.isEmpty())
        return false;
    switch (texte.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

// True when a field holds ";", a quote, a CR or an LF.
bool AGuillemeter(QByteArrayView texte) {
    return BalayerFiche(texte).aGuillemeter;
}

// Position of the first c in [debut, fin) of s, or -1.
qsizetype Premier(const char *s, qsizetype debut, qsizetype fin, char c) {
    if (debut >= fin)
        return -1;
    const auto *p = static_cast<const char *>(std::memchr(s + debut, c, size_t(fin - debut)));
    return p ? p - s : -1;
}

// Position of the last c in [debut, fin) of s, or -1.
qsizetype Dernier(const char *s, qsizetype debut, qsizetype fin, char c) {
    if (debut >= fin)
        return -1;
    const auto *p = static_cast<const char *>(::memrchr(s + debut, c, size_t(fin - debut)));
    return p ? p - s : -1;
}

} // namespace

void EcrivainCsv::entete() {
    sortie_.brut(QLatin1String("\xEF\xBB\xBF"));
    sortie_.brut(QLatin1String("Source;Dossier;Nom;Taille (Ko);Date\r\n"));
}

void EcrivainCsv::champ(QByteArrayView texte, bool simple) {
    const bool formule = EstFormule(texte);
    if (!formule && (simple || !AGuillemeter(texte))) {
        sortie_.octets(texte);
        return;
    }
    sortie_.brut('"');
    if (formule)
        sortie_.brut('\'');
    qsizetype debut = 0;
    for (qsizetype i; (i = Premier(texte.data(), debut, texte.size(), '"')) >= 0; debut = i + 1) {
        sortie_.octets(texte.sliced(debut, i + 1 - debut));
        sortie_.brut('"');
    }
    sortie_.octets(texte.sliced(debut));
    sortie_.brut('"');
}

void EcrivainCsv::champ(QStringView texte) {
    utf8_.resize(0);
    EncoderUtf8(texte, utf8_);
    champ(QByteArrayView(utf8_));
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
    ficheUtf8_.resize(0);
    EncoderUtf8(fiche, ficheUtf8_);
    this->fiche(QByteArrayView(ficheUtf8_));
}

void EcrivainCsv::fiche(QByteArrayView utf8) {
    fiche(utf8, BalayerFiche(utf8));
}

void EcrivainCsv::fiche(QByteArrayView utf8, const BalayageFiche &b) {
    const char *s = utf8.data();
    const qsizetype n = utf8.size();
    const CoupeFiche c = CouperFiche(utf8, b.premiereEtoile < 0 ? n : b.premiereEtoile);
    const qsizetype finCle = c.finCle;
    const qsizetype etoile1 = b.premiereEtoile;
    const qsizetype debut = c.debutChemin;
    const char sep = c.separateur;
    const qsizetype premier = Premier(s, debut, finCle, sep);
    const qsizetype dernier = premier < 0 ? -1 : Dernier(s, premier, finCle, sep);
    // The folder key keeps its separator only when it is the path's first (a drive root).
    const qsizetype finDossier = dernier < 0 ? 0 : dernier == premier ? dernier + 1 : dernier;
    QByteArrayView taille, date;
    if (etoile1 >= 0) {
        const qsizetype etoile2 = b.derniereEtoile;
        // With a single star both fields run to the end, as DecouperFiche cuts them.
        taille = etoile2 > etoile1 ? utf8.sliced(etoile1 + 1, etoile2 - etoile1 - 1)
                                   : utf8.sliced(etoile1 + 1);
        date = utf8.sliced(etoile2 + 1);
    }
    // Most records hold nothing to quote: one look at the whole spares one per field.
    const bool simple = !b.aGuillemeter;
    champ(debut > 0 ? utf8.first(debut - 3) : QByteArrayView(), simple);
    sortie_.brut(';');
    champ(finDossier > debut ? utf8.sliced(debut, finDossier - debut) : QByteArrayView(), simple);
    sortie_.brut(';');
    champ(utf8.sliced(dernier + 1, finCle - dernier - 1), simple);
    sortie_.brut(';');
    champ(taille, simple);
    sortie_.brut(';');
    champ(date, simple);
    sortie_.brut(QLatin1String("\r\n"));
}
