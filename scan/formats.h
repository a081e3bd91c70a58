#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Size in kilobytes: bytes / 1024 to two decimals (a half to the even neighbour),
// digits grouped by three with a plain space, the locale's decimal separator.
// Lengths below zero count as zero.
QString TexteTaille(qint64 octets, const QLocale &locale = QLocale::system());

// Hundredths of a unit written as the size texts are ("12 056,33"); below zero counts as zero.
QString TexteCentiemes(qint64 centiemes, const QLocale &locale = QLocale::system());

// A total of hundredths of a kilobyte: "12 056,33 Ko", followed from 1 Mo on by the same
// size in Mo or Go: "12 056,33 Ko (11,77 Mo)".
QString TexteTailleTotale(qint64 centiemes, const QLocale &locale = QLocale::system());
// The same total in its largest unit from Ko, Mo and Go: "11,77 Mo".
QString TexteTailleCourte(qint64 centiemes, const QLocale &locale = QLocale::system());

// Local date and time in the locale's short date and long time formats (time-zone
// fields left out); a time of exactly midnight gives the date alone. Milliseconds are
// dropped. An invalid date gives an empty text.
QString TexteDate(const QDateTime &date, const QLocale &locale = QLocale::system());

// The same two texts for a whole walk: the locale's formats are worked out once, and
// date and time texts are kept by day and by second of the day, so that the many files
// sharing a day or a time cost one formatting; the text of the last second asked is kept
// whole, since files that follow one another often share it.
class FormatsRegionaux {
public:
    explicit FormatsRegionaux(const QLocale &locale = QLocale::system());

    QString taille(qint64 octets) const;
    // The same text written into the caller's buffer, which it then views: no
    // allocation, for texts made by the thousand.
    using TamponTaille = QVarLengthArray<char16_t, 48>;
    QStringView taille(qint64 octets, TamponTaille &tampon) const;
    // Seconds since 1970 (a file's modification time), in the local time zone of TZ.
    // Empty when the time cannot be placed in the calendar.
    QString date(qint64 secondesEpoch);
    // Date and time already in local time.
    QString date(const QDate &jour, const QTime &heure);

    // The formats in use: "dd/MM/yyyy" and "HH:mm:ss" under French settings.
    const QString &formatDate() const { return formatDate_; }
    const QString &formatHeure() const { return formatHeure_; }

private:
    QLocale locale_;
    QString separateurDecimal_;
    QString formatDate_;
    QString formatHeure_;
    QHash<qint64, QString> jours_; // by Julian day
    QHash<int, QString> heures_;   // by second of the day
    qint64 derniereSeconde_ = 0;   // the last second asked, when secondeConnue_
    bool secondeConnue_ = false;
    QString derniereDate_;
};

// The long time format of the locale without its time-zone fields ("t" and the like)
// and the spaces or brackets left around them.
QString FormatHeureSansFuseau(const QString &format);
