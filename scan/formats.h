#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Size in kilobytes: bytes / 1024 to two decimals (a half to the even neighbour),
// digits grouped by three with a plain space, the locale's decimal separator.
QString TexteTaille(qint64 octets, const QLocale &locale = QLocale::system());

// Local date and time in the locale's short date and long time formats (time-zone
// fields left out); a time of exactly midnight gives the date alone.
QString TexteDate(const QDateTime &date, const QLocale &locale = QLocale::system());
