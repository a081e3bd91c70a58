#include "scan/formats.h"

QString TexteTaille(qint64, const QLocale &) { return QString(); }
QString TexteDate(const QDateTime &, const QLocale &) { return QString(); }
