/*
 * Writes a self-contained HTML page through a SortieUtf8 buffer. debut() opens the document, puts
 * the escaped title in both the title element and the first heading, and inlines the stylesheet.
 * texte() escapes text, and ligne() writes one table row as escaped cells. terminer() closes the
 * document and writes what is buffered. Callers go debut, then markup and text, then terminer;
 * nothing here checks that order.
 */
#include "catalogue/export_html.h"

namespace {

// The print rules start each source heading on a new page, except the one with class "premiere".
// They also repeat a table's header row on every printed page and keep a row from splitting across
// pages.
const QLatin1String kStyle(
    "body{font-family:\"DejaVu Sans\",\"Liberation Sans\",Arial,sans-serif;color:#1b1b1b;"
    "margin:1em 2em 3em;line-height:1.35}"
    "h1{color:#12346c;border-bottom:3px solid #12346c;padding-bottom:.2em}"
    "h2{color:#12346c;border-bottom:1px solid #c8d2e2;margin-top:2em}"
    "h3{color:#2a4f8a;font-size:1em;margin:1.2em 0 .3em;word-break:break-all}"
    "table{border-collapse:collapse;margin:.2em 0 .6em}"
    "th,td{border:1px solid #c8d2e2;padding:.15em .5em;text-align:left;vertical-align:top}"
    "th{background:#e8eef8}"
    "td.n,th.n{text-align:right;white-space:nowrap}"
    "tbody tr:nth-child(even){background:#f6f8fb}"
    "table.resume th{width:10em}"
    "p.vide{color:#666;font-style:italic;margin:.2em 0}"
    "nav ul{columns:2}"
    "@media print{body{margin:0}h2{page-break-before:always}h2.premiere{page-break-before:auto}"
    "thead{display:table-header-group}tr{page-break-inside:avoid}a{color:inherit}}");

} // namespace

void EcrivainHtml::debut(QStringView titre) {
    sortie_.brut(QLatin1String("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n"
                               "<meta charset=\"utf-8\">\n<title>"));
    texte(titre);
    sortie_.brut(QLatin1String("</title>\n<style>"));
    sortie_.brut(kStyle);
    sortie_.brut(QLatin1String("</style>\n</head>\n<body>\n<h1>"));
    texte(titre);
    sortie_.brut(QLatin1String("</h1>\n"));
}

bool EcrivainHtml::terminer() {
    sortie_.brut(QLatin1String("</body>\n</html>\n"));
    return sortie_.vider();
}

void EcrivainHtml::texte(QStringView texte) {
    // debut marks the start of the run of plain characters not yet written. Each run is written in
    // one call, then the entity for its special character. For example, "a<b" writes "a", then
    // "&lt;", then "b" after the loop.
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        QLatin1String entite;
        switch (texte.at(i).unicode()) {
        case u'&':
            entite = QLatin1String("&amp;");
            break;
        case u'<':
            entite = QLatin1String("&lt;");
            break;
        case u'>':
            entite = QLatin1String("&gt;");
            break;
        case u'"':
            entite = QLatin1String("&quot;");
            break;
        case u'\'':
            entite = QLatin1String("&#39;");
            break;
        default:
            // Plain characters skip the flush, so they stay in the pending run.
            continue;
        }
        sortie_.texte(texte.mid(debut, i - debut));
        sortie_.brut(entite);
        debut = i + 1;
    }
    // Writes the tail after the last special character, or the whole text when there is none.
    sortie_.texte(texte.mid(debut));
}

void EcrivainHtml::nombre(qint64 n) {
    sortie_.brut(QLatin1String(QByteArray::number(n)));
}

void EcrivainHtml::ligne(std::initializer_list<QStringView> cellules, unsigned nombres) {
    sortie_.brut(QLatin1String("<tr>"));
    // bit tests the columns one by one. With nombres 0b010, only the second cell gets class "n"
    // and is aligned right.
    unsigned bit = 1;
    for (const QStringView cellule : cellules) {
        sortie_.brut((nombres & bit) ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>"));
        texte(cellule);
        sortie_.brut(QLatin1String("</td>"));
        bit <<= 1;
    }
    sortie_.brut(QLatin1String("</tr>\n"));
}
