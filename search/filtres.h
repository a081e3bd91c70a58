#pragma once

#include "catalogue/valeurs.h"

#include <QDate>
#include <QLocale>
#include <QStringView>
#include <optional>

// The options of the name search. Without any of them the search is the plain one.
struct FiltresNom {
    // The text is a pattern over the whole name ("*" any run, "?" any one character).
    bool generique = false;
    // Size range in hundredths of a kilobyte, both bounds included.
    std::optional<qint64> tailleMin;
    std::optional<qint64> tailleMax;
    // Days of the last change, both included.
    std::optional<QDate> depuis;
    std::optional<QDate> jusquAu;

    bool plages() const { return tailleMin || tailleMax || depuis || jusquAu; }
    bool actifs() const { return generique || plages(); }
};

// The range tests on the size and date texts of a record, read with the regional settings
// first (LecteurValeurs). A text that cannot be read is in no range.
class TestPlages {
public:
    explicit TestPlages(const FiltresNom &filtres, const QLocale &locale = QLocale::system());

    // True when both texts lie in their ranges; a range not given holds for any text.
    bool contient(QStringView taille, QStringView date) const;

private:
    LecteurValeurs lecteur_;
    std::optional<qint64> tailleMin_, tailleMax_;
    std::optional<qint64> dateMin_, dateMax_;
};
