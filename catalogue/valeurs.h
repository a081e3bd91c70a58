#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QLocale>
#include <QStringView>
#include <QVector>
#include <array>
#include <limits>
#include <optional>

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
    // The usual form read at once: its value, kSansDate for a date that does not exist,
    // kAutreForme when the text has another form.
    static constexpr qint64 kSansDate = -1;
    static constexpr qint64 kAutreForme = -2;
    template <typename Car> qint64 DateCourante(const Car *s, qsizetype n) const;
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
