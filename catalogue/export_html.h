#pragma once

#include "catalogue/sortie_utf8.h"

#include <QStringView>

// A web page that stands on its own: UTF-8, a small inline stylesheet for the screen and
// for print, no script and nothing fetched from elsewhere. Every text goes through
// texte(), which escapes it; markup goes through balise().
class EcrivainHtml {
public:
    explicit EcrivainHtml(QIODevice &appareil) : sortie_(appareil) {}

    // From the doctype to the page's first heading, which is the title.
    void debut(QStringView titre);
    // Closes the page and writes what the buffer holds; false once any write failed.
    bool terminer();

    void balise(QLatin1String markup) { sortie_.brut(markup); }
    void texte(QStringView texte);
    // A number of files or folders, digits only.
    void nombre(qint64 n);

    // One row of a table: a cell per text, the cells named in `nombres` (a bit per column)
    // aligned right.
    void ligne(std::initializer_list<QStringView> cellules, unsigned nombres = 0);

private:
    SortieUtf8 sortie_;
};
