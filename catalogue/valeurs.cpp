#include "catalogue/valeurs.h"

#include <algorithm>

namespace {

bool EstChiffre(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Spaces that the regional settings put between digit groups or around a date.
bool EstEspace(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x202F || c == 0x2009;
}

// Between the numbers of a date and time: punctuation, spaces, and the units that some
// settings write after each number (2002年6月20日 16時33分17秒).
bool EstSeparateurDate(char16_t c) {
    if (EstEspace(c))
        return true;
    switch (c) {
    case u'/':
    case u'.':
    case u'-':
    case u':':
    case u',':
    case u'年':
    case u'月':
    case u'日':
    case u'時':
    case u'分':
    case u'秒':
    case u'년':
    case u'월':
    case u'일':
    case u'시':
    case u'분':
    case u'초':
        return true;
    default:
        return false;
    }
}

// An AM or PM mark as compared: case folded, without its dots and spaces ("p. m." is "pm").
QString FormeMarque(QStringView mot) {
    QString forme;
    for (const QChar c : mot)
        if (c != QLatin1Char('.') && !EstEspace(c.unicode()))
            forme.append(c.toCaseFolded());
    return forme;
}

// The first units of a text as bytes, for the readers of the usual forms: a unit outside
// ASCII becomes 0, which no place of those forms accepts.
void EnOctets(QStringView texte, qsizetype n, char *octets) {
    for (qsizetype k = 0; k < n; ++k)
        octets[k] = texte[k].unicode() < 0x80 ? char(texte[k].unicode()) : '\0';
}

QStringView SansEspacesAutour(QStringView texte) {
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && EstEspace(texte.at(debut).unicode()))
        ++debut;
    while (fin > debut && EstEspace(texte.at(fin - 1).unicode()))
        --fin;
    return texte.mid(debut, fin - debut);
}

} // namespace

std::optional<qint64> JourJulien(int annee, int mois, int jour) {
    if (!DateExiste(annee, mois, jour))
        return std::nullopt;
    return JourJulienExistant(annee, mois, jour);
}

LecteurValeurs::LecteurValeurs(const QLocale &locale)
    : decimal_(locale.decimalPoint() == QLatin1String(",") ? u',' : u'.'),
      matin_(FormeMarque(locale.amText())), soir_(FormeMarque(locale.pmText())) {
    // The order of day, month and year in the locale's short date format comes first.
    Ordre ordre{};
    int vus = 0;
    bool citation = false;
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (c == QLatin1Char('\''))
            citation = !citation;
        if (citation || vus == 3)
            continue;
        const int champ = c == QLatin1Char('d')   ? Jour
                          : c == QLatin1Char('M') ? Mois
                          : c == QLatin1Char('y') ? Annee
                                                  : -1;
        if (champ < 0 ||
            std::find(ordre.begin(), ordre.begin() + vus, Champ(champ)) != ordre.begin() + vus)
            continue;
        ordre[vus++] = Champ(champ);
    }
    const auto ajouter = [this](const Ordre &o) {
        if (std::find(ordres_.begin(), ordres_.begin() + nombreOrdres_, o) ==
            ordres_.begin() + nombreOrdres_)
            ordres_[nombreOrdres_++] = o;
    };
    if (vus == 3)
        ajouter(ordre);
    anneeAvantJour_ = vus == 3 && std::find(ordre.begin(), ordre.end(), Annee) <
                                      std::find(ordre.begin(), ordre.end(), Jour);
    // Month names, the locale's and English ones ("15 Dec 2026" under C settings).
    for (const QLocale &l : {locale, QLocale::c()})
        for (int m = 1; m <= 12; ++m)
            for (const QString &nom :
                 {l.monthName(m, QLocale::LongFormat), l.monthName(m, QLocale::ShortFormat),
                  l.standaloneMonthName(m, QLocale::LongFormat),
                  l.standaloneMonthName(m, QLocale::ShortFormat)})
                if (!FormeMarque(nom).isEmpty())
                    mois_.append({FormeMarque(nom), m});
    for (const Ordre &o :
         {Ordre{Jour, Mois, Annee}, Ordre{Mois, Jour, Annee}, Ordre{Annee, Mois, Jour}})
        if (nombreOrdres_ < int(ordres_.size()))
            ajouter(o);
    const auto rang = [this](const Ordre &o) {
        return std::find(ordres_.begin(), ordres_.begin() + nombreOrdres_, o) - ordres_.begin();
    };
    jourAvantMois_ = rang(Ordre{Jour, Mois, Annee}) < rang(Ordre{Mois, Jour, Annee});
}

std::optional<qint64> LecteurValeurs::taille(QStringView texte) const {
    if (texte.size() <= 19) {
        char octets[19];
        EnOctets(texte, texte.size(), octets);
        if (const qint64 valeur = TailleCourante(octets, texte.size()); valeur >= 0)
            return valeur;
    }
    const QStringView t = SansEspacesAutour(texte);
    const char16_t autre = decimal_ == u',' ? u'.' : u',';
    // Ending with the other mark and one or two digits, the text cannot be read with the
    // settings' mark (that would leave a short last group or a mark among the decimals):
    // the second reading is the only one that may succeed.
    const qsizetype n = t.size();
    const bool autreDecimale =
        n >= 2 && EstChiffre(t[n - 1].unicode()) &&
        (t[n - 2] == autre || (n >= 3 && EstChiffre(t[n - 2].unicode()) && t[n - 3] == autre));
    if (!autreDecimale)
        if (const auto valeur = tailleAvec(t, decimal_))
            return valeur;
    return tailleAvec(t, autre);
}

std::optional<qint64> LecteurValeurs::tailleAvec(QStringView t, char16_t decimal) const {
    const char16_t autre = decimal == u',' ? u'.' : u',';
    qint64 centiemes = 0;
    int chiffres = 0;
    int groupe = 0; // digits since the last group separator
    bool groupes = false;
    qsizetype i = 0;
    const qsizetype n = t.size();
    for (; i < n; ++i) {
        const char16_t c = t.at(i).unicode();
        if (EstChiffre(c)) {
            // Sixteen digits stay far below the limit of the hundredths.
            if (++chiffres > 16)
                return std::nullopt;
            centiemes = centiemes * 10 + (c - u'0');
            ++groupe;
            continue;
        }
        if (c == decimal)
            break;
        if (!EstEspace(c) && c != autre && c != u'\'' && c != 0x2019)
            return std::nullopt;
        // Groups of three digits after a first group of one to three.
        if (groupe == 0 || (groupes ? groupe != 3 : groupe > 3))
            return std::nullopt;
        groupes = true;
        groupe = 0;
    }
    if (chiffres == 0 || (groupes && groupe != 3))
        return std::nullopt;
    centiemes *= 100;
    if (i < n) {
        int decimales = 0;
        qint64 fraction = 0;
        for (++i; i < n; ++i) {
            const char16_t c = t.at(i).unicode();
            if (!EstChiffre(c) || ++decimales > 2)
                return std::nullopt;
            fraction = fraction * 10 + (c - u'0');
        }
        if (decimales == 0)
            return std::nullopt;
        centiemes += decimales == 1 ? fraction * 10 : fraction;
    }
    return centiemes;
}

std::optional<qint64> LecteurValeurs::taille(QByteArrayView utf8) const {
    if (const qint64 valeur = TailleCourante(utf8.data(), utf8.size()); valeur >= 0)
        return valeur;
    return taille(QString::fromUtf8(utf8));
}

std::optional<qint64> LecteurValeurs::date(QByteArrayView utf8) const {
    const qint64 valeur = DateCourante(utf8.data(), utf8.size());
    if (valeur >= 0)
        return valeur;
    if (valeur == kSansValeur)
        return std::nullopt;
    return date(QString::fromUtf8(utf8));
}

std::optional<qint64> LecteurValeurs::date(QStringView texte) const {
    qint64 valeur = kAutreForme;
    if (texte.size() == 19) {
        char octets[19];
        EnOctets(texte, 19, octets);
        valeur = DateCourante(octets, 19);
    }
    if (valeur >= 0)
        return valeur;
    if (valeur == kSansValeur)
        return std::nullopt;
    JetonsDate j;
    if (!lireJetons(texte, j))
        return std::nullopt;
    return dateDe(j);
}

bool LecteurValeurs::lireJetons(QStringView texte, JetonsDate &j) const {
    int *const nombres = j.nombres;
    int *const longueurs = j.longueurs;
    int &compte = j.compte;
    int &marque = j.marque;
    int &mois = j.mois;
    const qsizetype n = texte.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = texte.at(i).unicode();
        if (EstChiffre(c)) {
            if (compte == 6)
                return false;
            int valeur = 0;
            int longueur = 0;
            for (; i < n && EstChiffre(texte.at(i).unicode()); ++i) {
                if (++longueur > 4)
                    return false;
                valeur = valeur * 10 + (texte.at(i).unicode() - u'0');
            }
            nombres[compte] = valeur;
            longueurs[compte++] = longueur;
            continue;
        }
        if (EstSeparateurDate(c)) {
            ++i;
            continue;
        }
        // A word: the one AM or PM mark ("PM", "p. m.", "午後") or, among the numbers of the
        // date, the one month name ("Dec", "juin").
        const qsizetype debut = i;
        while (i < n && !EstChiffre(texte.at(i).unicode()) &&
               (texte.at(i) == QLatin1Char('.') || EstEspace(texte.at(i).unicode()) ||
                !EstSeparateurDate(texte.at(i).unicode())))
            ++i;
        const QString forme = FormeMarque(texte.mid(debut, i - debut));
        const auto nom = std::find_if(mois_.cbegin(), mois_.cend(),
                                      [&forme](const NomMois &m) { return m.forme == forme; });
        if (marque == 0 && (forme == QLatin1String("am") || (!matin_.isEmpty() && forme == matin_)))
            marque = 1;
        else if (marque == 0 &&
                 (forme == QLatin1String("pm") || (!soir_.isEmpty() && forme == soir_)))
            marque = 2;
        else if (mois == 0 && compte < 3 && nom != mois_.cend())
            mois = nom->mois;
        else
            return false;
    }
    return true;
}

std::optional<qint64> LecteurValeurs::dateDe(const JetonsDate &j) const {
    const int *const nombres = j.nombres;
    const int *const longueurs = j.longueurs;
    const int compte = j.compte;
    const int marque = j.marque;
    const int mois = j.mois;
    // Three numbers of a date, or two beside a month name; then maybe two or three of a time.
    const int date = mois != 0 ? 2 : 3;
    if (compte != date && compte != date + 2 && compte != date + 3)
        return std::nullopt;

    int secondes = 0;
    if (compte > date) {
        int heure = nombres[date];
        const int minute = nombres[date + 1];
        const int seconde = compte == date + 3 ? nombres[date + 2] : 0;
        for (int k = date; k < compte; ++k)
            if (longueurs[k] > 2)
                return std::nullopt;
        if (marque != 0) {
            if (heure < 1 || heure > 12)
                return std::nullopt;
            heure = heure % 12 + (marque == 2 ? 12 : 0);
        }
        if (heure > 23 || minute > 59 || seconde > 59)
            return std::nullopt;
        secondes = heure * 3600 + minute * 60 + seconde;
    } else if (marque != 0) {
        return std::nullopt;
    }

    const auto jour = [&](int j, int m, int a, int longueurAnnee) -> std::optional<qint64> {
        if (longueurAnnee == 2)
            a += a <= 29 ? 2000 : 1900;
        else if (longueurAnnee != 4)
            return std::nullopt;
        const std::optional<qint64> jourJulien = JourJulien(a, m, j);
        if (!jourJulien)
            return std::nullopt;
        return *jourJulien * 86400 + secondes;
    };
    if (mois != 0) {
        // The day and the year: the four-digit one is the year, else the locale's order.
        const bool anneeDabord =
            longueurs[0] == 4 ? longueurs[1] != 4 : anneeAvantJour_ && longueurs[1] != 4;
        for (const bool inverse : {anneeDabord, !anneeDabord}) {
            const int a = inverse ? 0 : 1;
            if (longueurs[1 - a] > 2)
                continue;
            if (const auto valeur = jour(nombres[1 - a], mois, nombres[a], longueurs[a]))
                return valeur;
        }
        return std::nullopt;
    }
    for (int o = 0; o < nombreOrdres_; ++o) {
        int champs[3] = {0, 0, 0};
        int longueurAnnee = 0;
        bool possible = true;
        for (int k = 0; k < 3 && possible; ++k) {
            const Champ champ = ordres_[o][k];
            champs[champ] = nombres[k];
            if (champ == Annee)
                longueurAnnee = longueurs[k];
            else
                possible = longueurs[k] <= 2;
        }
        if (!possible)
            continue;
        if (const auto valeur = jour(champs[Jour], champs[Mois], champs[Annee], longueurAnnee))
            return valeur;
    }
    return std::nullopt;
}
