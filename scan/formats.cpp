/*
 * Turns byte counts and file times into the texts shown for sizes and dates. Sizes go through
 * exact integer hundredths of a kilobyte, then are written right to left with grouped digits and
 * the locale's decimal separator. The free functions return a fresh text, while FormatsRegionaux
 * can also write into a caller's buffer. Dates pass through FormatsRegionaux, whose per-day,
 * per-second and last-second caches spare repeated locale formatting.
 */
#include "scan/formats.h"

#include <ctime>

namespace {

// Hundredths of a kilobyte, rounded half to even, computed without overflow for any
// 64-bit length.
quint64 CentiemesDeKilo(qint64 octets) {
    // Whole kilobytes and the remainder are scaled apart, so nothing overflows. For example, 128
    // bytes gives 12 hundredths with a fraction of 512; since 12 is even it stays 12, written
    // "0,12".
    const quint64 o = octets < 0 ? 0 : quint64(octets);
    const quint64 reste = (o % 1024) * 100;
    quint64 centiemes = (o / 1024) * 100 + reste / 1024;
    const quint64 fraction = reste % 1024;
    if (fraction > 512 || (fraction == 512 && (centiemes & 1)))
        ++centiemes;
    return centiemes;
}

// Writes the text into tampon, which it then views.
QStringView EcrireCentiemes(quint64 centiemes, QStringView separateurDecimal,
                            FormatsRegionaux::TamponTaille &tampon) {
    // Written from the right: two decimals, the separator, then groups of three digits.
    char16_t chiffres[40];
    // At most twenty digits and six group spaces are written, well within 40. For example, 1205633
    // gives "12 056", then the separator, then "33".
    const qsizetype fin = sizeof(chiffres) / sizeof(chiffres[0]);
    qsizetype pos = fin;
    chiffres[--pos] = char16_t(u'0' + centiemes % 10);
    centiemes /= 10;
    chiffres[--pos] = char16_t(u'0' + centiemes % 10);
    centiemes /= 10;
    const qsizetype finEntier = pos;
    int dansGroupe = 0;
    // The do/while writes at least one integer digit, so 5 hundredths gives "0,05".
    do {
        if (dansGroupe == 3) {
            chiffres[--pos] = u' ';
            dansGroupe = 0;
        }
        chiffres[--pos] = char16_t(u'0' + centiemes % 10);
        centiemes /= 10;
        ++dansGroupe;
    } while (centiemes > 0);

    // The returned view points into tampon and stays valid only until the caller changes or reuses
    // that buffer.
    tampon.clear();
    tampon.append(chiffres + pos, finEntier - pos);
    tampon.append(separateurDecimal.utf16(), separateurDecimal.size());
    tampon.append(chiffres + finEntier, fin - finEntier);
    return QStringView(tampon.constData(), tampon.size());
}

QString TexteCentiemesAvec(quint64 centiemes, QStringView separateurDecimal) {
    FormatsRegionaux::TamponTaille tampon;
    return EcrireCentiemes(centiemes, separateurDecimal, tampon).toString();
}

QString TexteTailleAvec(qint64 octets, QStringView separateurDecimal) {
    return TexteCentiemesAvec(CentiemesDeKilo(octets), separateurDecimal);
}

} // namespace

// Copies the format without its unquoted 't' letters. A quote toggles the quoted state and is
// itself kept, so "HH:mm:ss t" ends as "HH:mm:ss".
QString FormatHeureSansFuseau(const QString &format) {
    QString resultat;
    resultat.reserve(format.size());
    bool citation = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\''))
            citation = !citation;
        if (!citation && c == QLatin1Char('t'))
            continue;
        resultat.append(c);
    }
    // "(t)" in some locales leaves empty brackets; the zone's spaces go with it.
    resultat.replace(QLatin1String("()"), QString());
    // One replace pass turns three spaces into two, so it repeats until no double space remains.
    while (resultat.contains(QLatin1String("  ")))
        resultat.replace(QLatin1String("  "), QLatin1String(" "));
    return resultat.trimmed();
}

QString TexteTaille(qint64 octets, const QLocale &locale) {
    return TexteTailleAvec(octets, locale.decimalPoint());
}

QString TexteCentiemes(qint64 centiemes, const QLocale &locale) {
    return TexteCentiemesAvec(centiemes < 0 ? 0 : quint64(centiemes), locale.decimalPoint());
}

// Each step divides by 1024, with a half rounding up. For example, 1205633 hundredths of a Ko
// gives (1205633+512)/1024 = 1177 hundredths, written "11,77 Mo".
QString TexteTailleCourte(qint64 centiemes, const QLocale &locale) {
    // Hundredths of a megabyte or gigabyte, a half rounding up.
    constexpr qint64 kMo = 1024;
    constexpr qint64 kGo = 1024 * 1024;
    if (centiemes >= kGo * 100)
        return TexteCentiemes((centiemes + kGo / 2) / kGo, locale) + QStringLiteral(" Go");
    if (centiemes >= kMo * 100)
        return TexteCentiemes((centiemes + kMo / 2) / kMo, locale) + QStringLiteral(" Mo");
    return TexteCentiemes(centiemes, locale) + QStringLiteral(" Ko");
}

QString TexteTailleTotale(qint64 centiemes, const QLocale &locale) {
    QString kilo = TexteCentiemes(centiemes, locale) + QStringLiteral(" Ko");
    // Below 1 Mo (102400 hundredths) the Ko text stands alone.
    if (centiemes < 1024 * 100)
        return kilo;
    return kilo + QStringLiteral(" (") + TexteTailleCourte(centiemes, locale) + QLatin1Char(')');
}

QString TexteDate(const QDateTime &date, const QLocale &locale) {
    if (!date.isValid())
        return QString();
    const QDateTime local = date.toLocalTime();
    // A fresh FormatsRegionaux is built on each call, so none of its caches carry over from one
    // call to the next.
    FormatsRegionaux formats(locale);
    return formats.date(local.date(), local.time());
}

FormatsRegionaux::FormatsRegionaux(const QLocale &locale)
    : locale_(locale), separateurDecimal_(locale.decimalPoint()),
      formatDate_(locale.dateFormat(QLocale::ShortFormat)),
      formatHeure_(FormatHeureSansFuseau(locale.timeFormat(QLocale::LongFormat))) {
    // localtime_r need not read TZ by itself.
    tzset();
}

QString FormatsRegionaux::taille(qint64 octets) const {
    return TexteTailleAvec(octets, separateurDecimal_);
}

QStringView FormatsRegionaux::taille(qint64 octets, TamponTaille &tampon) const {
    return EcrireCentiemes(CentiemesDeKilo(octets), separateurDecimal_, tampon);
}

QString FormatsRegionaux::date(qint64 secondesEpoch) {
    // Only a repeat of the very last second is answered from derniereDate_. A failed conversion is
    // cached too, as an empty text.
    if (secondesEpoch == derniereSeconde_ && secondeConnue_)
        return derniereDate_;
    const time_t t = time_t(secondesEpoch);
    struct tm tm;
    QString texte;
    // localtime_r uses the zone read by tzset in the constructor. If it fails, the text stays
    // empty.
    if (localtime_r(&t, &tm)) {
        // A leap second has no place in QTime.
        const QTime heure(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
        texte = date(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), heure);
    }
    derniereSeconde_ = secondesEpoch;
    secondeConnue_ = true;
    derniereDate_ = texte;
    return texte;
}

QString FormatsRegionaux::date(const QDate &jour, const QTime &heure) {
    if (!jour.isValid() || !heure.isValid())
        return QString();
    // Day texts are kept by Julian day, so each date is formatted once per object.
    auto j = jours_.constFind(jour.toJulianDay());
    if (j == jours_.constEnd())
        j = jours_.insert(jour.toJulianDay(), locale_.toString(jour, formatDate_));
    // Milliseconds are dropped here, and a time of exactly midnight returns the date alone.
    const int seconde = heure.msecsSinceStartOfDay() / 1000;
    if (seconde == 0)
        return *j;
    auto h = heures_.constFind(seconde);
    if (h == heures_.constEnd())
        h = heures_.insert(
            seconde,
            locale_.toString(QTime::fromMSecsSinceStartOfDay(seconde * 1000), formatHeure_));
    return *j + QLatin1Char(' ') + *h;
}
