#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QLocale>
#include <QStringView>
#include <QVector>
#include <QtEndian>
#include <array>
#include <limits>
#include <optional>
#include <utility>

// Reads the size and date texts of the records back into values. Each text was written
// under the regional settings of whoever catalogued the medium, so the reader tries the
// user's settings first, then the other common forms: "1 234,56" and "1,234.56";
// "20/06/2002 16:33:17", "6/20/2002 4:33:17 PM" and "2002-06-20 16:33:17". A text that
// none of them reads has no value.
class LecteurValeurs {
public:
    explicit LecteurValeurs(const QLocale &locale = QLocale::system());

    // Hundredths of a kilobyte: digits, grouped or not by spaces or by the separator that is
    // not the decimal one, then at most two decimals.
    std::optional<qint64> taille(QStringView texte) const;
    // The same on UTF-8 bytes: the usual form is read there, any other decoded first.
    std::optional<qint64> taille(QByteArrayView utf8) const;

    // Seconds since the start of Julian day 0, local time as written: a date (three numbers,
    // or two around a month name of the locale or of English), then maybe a time (hours,
    // minutes, maybe seconds, maybe AM or PM). A date alone is midnight. A two-digit year
    // lies between 1930 and 2029, as Windows reads it.
    std::optional<qint64> date(QStringView texte) const;
    std::optional<qint64> date(QByteArrayView utf8) const;

    // The usual forms of nearly every record, read at once, inline for the passes over every
    // record: a value, or one of these below zero.
    static constexpr qint64 kSansValeur = -1; // the usual form, but no such size or date
    static constexpr qint64 kAutreForme = -2; // another form: the general reading decides
    // "32 647,21": up to sixteen digits in groups split by single spaces, a decimal mark and
    // two decimals. Such a text reads the same whichever mark the settings use.
    static qint64 TailleCourante(const char *s, qsizetype n);
    // "20/06/2002 16:33:17": six numbers at known places.
    qint64 DateCourante(const char *s, qsizetype n) const;
    // The same as a key in the order of the dates, cheaper when only their order counts:
    // its date is DateDeCle(key).
    qint64 CleDateCourante(const char *s, qsizetype n) const;
    static qint64 DateDeCle(qint64 cle);

private:
    enum Champ { Jour, Mois, Annee };
    using Ordre = std::array<Champ, 3>;

    struct NomMois {
        QString forme; // case folded, without dots and spaces
        int mois;
    };

    // The numbers of a date text and its words, as read.
    struct JetonsDate {
        int nombres[6];
        int longueurs[6];
        int compte = 0;
        int marque = 0; // 1 AM, 2 PM
        int mois = 0;   // a month written as a word
    };

    std::optional<qint64> tailleAvec(QStringView texte, char16_t decimal) const;
    bool lireJetons(QStringView texte, JetonsDate &j) const;
    std::optional<qint64> dateDe(const JetonsDate &j) const;

    char16_t decimal_;
    std::array<Ordre, 3> ordres_{}; // the locale's order first
    int nombreOrdres_ = 0;
    bool anneeAvantJour_ = false;
    bool jourAvantMois_ = true; // of the two orders, the one tried first
    QString matin_;
    QString soir_;
    QVector<NomMois> mois_;
};

// The Julian day number of a date of the proleptic Gregorian calendar, as QDate gives it
// (years from 1); nothing for a date that does not exist.
std::optional<qint64> JourJulien(int annee, int mois, int jour);

// Whether a date of that calendar exists, and its Julian day number when it does, inline:
// every record of a pass goes through them. Done here rather than through QDate, in whole
// eras of 400 years.
inline bool DateExiste(int annee, int mois, int jour) {
    static constexpr int kJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (annee < 1 || mois < 1 || mois > 12 || jour < 1)
        return false;
    return jour <= kJours[mois - 1] ||
           (mois == 2 && jour == 29 && annee % 4 == 0 && (annee % 100 != 0 || annee % 400 == 0));
}
inline qint64 JourJulienExistant(int annee, int mois, int jour) {
    // Unsigned: from year 1 on, every step stays at or above zero and below 2^32.
    const unsigned a = unsigned(annee) - (mois <= 2 ? 1u : 0u);
    const unsigned ere = a / 400;
    const unsigned anneeDEre = a - ere * 400;
    const unsigned jourDAnnee =
        (153 * unsigned(mois + (mois > 2 ? -3 : 9)) + 2) / 5 + unsigned(jour) - 1;
    const unsigned jourDEre = anneeDEre * 365 + anneeDEre / 4 - anneeDEre / 100 + jourDAnnee;
    return qint64(ere) * 146097 + jourDEre + 1721120;
}

namespace huit_octets {

// The eight bytes from s.
inline quint64 Mot(const char *s) {
    return qFromLittleEndian<quint64>(s);
}

// The byte o in every lane.
constexpr quint64 Partout(unsigned char o) {
    return 0x0101010101010101ull * o;
}

} // namespace huit_octets

namespace valeurs_detail {

using namespace huit_octets;

// Of eight bytes "dd?dd?dd" (the marks in lanes 2 and 5), zero when the six lanes hold
// digits and the marks are those of `attendu` ("00?00?00", zeros as '0').
inline quint64 EcartJJ(quint64 mot, quint64 attendu) {
    constexpr quint64 kDizaines = 0xF0F000F0F000F0F0ull; // the high half of each digit
    constexpr quint64 kMasque = kDizaines | 0x0000FF0000FF0000ull;
    constexpr quint64 kSix = 0x0606000606000606ull;
    // A digit is 0x30 to 0x39: its high half 3, and still 3 with 6 more. When the first
    // test holds no lane carries into the next.
    return ((mot & kMasque) ^ attendu) | (((mot + kSix) & kDizaines) ^ (attendu & kDizaines));
}

// The three two-digit numbers of "dd?dd?dd", in lanes 0, 3 and 6.
inline quint64 NombresJJ(quint64 mot) {
    const quint64 chiffres = mot & 0x0F0F000F0F000F0Full;
    return chiffres * 10 + (chiffres >> 8);
}

} // namespace valeurs_detail

Q_ALWAYS_INLINE qint64 LecteurValeurs::TailleCourante(const char *s, qsizetype n) {
    const auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
    if (n < 4 || n > 19 || !chiffre(s[0]) || (s[n - 3] != ',' && s[n - 3] != '.') ||
        !chiffre(s[n - 2]) || !chiffre(s[n - 1]))
        return kAutreForme;
    qint64 valeur = 0;
    int groupe = 0;
    bool groupes = false;
    for (qsizetype i = 0; i < n - 3; ++i) {
        const char c = s[i];
        if (chiffre(c)) {
            valeur = valeur * 10 + (c - '0');
            ++groupe;
        } else if (c == ' ' && (groupes ? groupe == 3 : groupe <= 3)) {
            groupes = true;
            groupe = 0;
        } else {
            return kAutreForme;
        }
    }
    if (groupes && groupe != 3)
        return kAutreForme;
    return valeur * 100 + (s[n - 2] - '0') * 10 + (s[n - 1] - '0');
}

inline qint64 LecteurValeurs::CleDateCourante(const char *s, qsizetype n) const {
    using namespace valeurs_detail;
    // The text read as three words of the same layout, "dd/mm/yy", "yy hh:mm" and
    // "hh:mm:ss", all their marks and digits checked at once.
    if (n != 19)
        return kAutreForme;
    const quint64 a = Mot(s), b = Mot(s + 8), c = Mot(s + 11);
    const unsigned char marque = static_cast<unsigned char>(s[2]);
    constexpr quint64 kZeros = 0x3030003030003030ull;
    const quint64 ecart = EcartJJ(a, kZeros | quint64(marque) << 16 | quint64(marque) << 40) |
                          EcartJJ(b, kZeros | quint64(' ') << 16 | quint64(':') << 40) |
                          EcartJJ(c, kZeros | quint64(':') << 16 | quint64(':') << 40);
    // '-', '.' and '/' follow each other.
    if (ecart != 0 || unsigned(marque - '-') > 2)
        return kAutreForme;
    const quint64 na = NombresJJ(a), nb = NombresJJ(b), nc = NombresJJ(c);
    const int premier = int(na & 0xFF);
    const int second = int((na >> 24) & 0xFF);
    const int annee = int((na >> 48) & 0xFF) * 100 + int(nb & 0xFF);
    const int heure = int((nb >> 24) & 0xFF);
    const int minute = int((nb >> 48) & 0xFF);
    const int seconde = int((nc >> 48) & 0xFF);
    if (heure > 23 || minute > 59 || seconde > 59)
        return kSansValeur;
    // With a four-digit last number only the day-month and month-day orders can read it,
    // in the order the general reading tries them.
    int jour = jourAvantMois_ ? premier : second;
    int mois = jourAvantMois_ ? second : premier;
    if (!DateExiste(annee, mois, jour)) {
        std::swap(jour, mois);
        if (!DateExiste(annee, mois, jour))
            return kSansValeur;
    }
    return (((((qint64(annee) << 4 | mois) << 5 | jour) << 5 | heure) << 6 | minute) << 6) |
           seconde;
}

inline qint64 LecteurValeurs::DateDeCle(qint64 cle) {
    const int seconde = int(cle & 63), minute = int(cle >> 6 & 63), heure = int(cle >> 12 & 31);
    const int jour = int(cle >> 17 & 31), mois = int(cle >> 22 & 15), annee = int(cle >> 26);
    return JourJulienExistant(annee, mois, jour) * 86400 + heure * 3600 + minute * 60 + seconde;
}

inline qint64 LecteurValeurs::DateCourante(const char *s, qsizetype n) const {
    const qint64 cle = CleDateCourante(s, n);
    return cle < 0 ? cle : DateDeCle(cle);
}

// The value of the first second of a day, and of the last, in the scale of date().
inline qint64 DebutDuJour(const QDate &jour) {
    return jour.toJulianDay() * 86400;
}
inline qint64 FinDuJour(const QDate &jour) {
    return DebutDuJour(jour) + 86399;
}

// Sort keys of the value columns: the value, or a key above every value for a text that
// cannot be read, so that such texts come after all the others.
constexpr qint64 kCleIllisible = std::numeric_limits<qint64>::max();
inline qint64 CleDe(const std::optional<qint64> &valeur) {
    return valeur ? *valeur : kCleIllisible;
}
