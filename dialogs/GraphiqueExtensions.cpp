/*
 * Draws the per-extension bar chart. definir turns the sorted totals into at most kBarresMax bars
 * and formats their values, then rectangles, sizeHint and paintEvent lay them out from the same
 * font metrics and margins. Bar lengths are scaled against the largest total, so the biggest bar
 * fills the space between the label column and the value column. Each column is as wide as its
 * widest text.
 */
#include "dialogs/GraphiqueExtensions.h"

#include "scan/formats.h"

#include <QPainter>
#include <algorithm>

namespace {

// Outer margin around the chart, and the gap between labels, bars and values and between rows, in
// pixels.
constexpr int kMarge = 8;
constexpr int kEcart = 6;
const QColor kBarre(42, 111, 176);
const QColor kAutres(150, 150, 150);

} // namespace

GraphiqueExtensions::GraphiqueExtensions(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picGraphique"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void GraphiqueExtensions::definir(const QVector<TailleExtension> &extensions,
                                  const QLocale &locale) {
    barres_.clear();
    // Past kBarresMax extensions, one slot is kept for the grouped bar. With 15 extensions, 11 are
    // shown singly and the last 4 form "autres (4 extensions)", which makes 12 bars.
    const qsizetype montrees = extensions.size() > kBarresMax ? kBarresMax - 1 : extensions.size();
    for (qsizetype i = 0; i < montrees; ++i)
        barres_.append(
            {NomExtension(extensions[i].extension), extensions[i].total, QString(), false});
    if (montrees < extensions.size()) {
        Barre autres{QStringLiteral("autres (%1 extensions)").arg(extensions.size() - montrees), 0,
                     QString(), true};
        for (qsizetype i = montrees; i < extensions.size(); ++i)
            autres.total += extensions[i].total;
        barres_.append(autres);
    }
    // Values are formatted once here, so painting and the size hints only measure stored text.
    for (Barre &b : barres_)
        b.valeur = TexteTailleCourte(b.total, locale);
    updateGeometry();
    update();
}

int GraphiqueExtensions::hauteurLigne() const {
    return fontMetrics().height() + 6;
}

int GraphiqueExtensions::largeurLibelles() const {
    int largeur = 0;
    for (const Barre &b : barres_)
        largeur = std::max(largeur, fontMetrics().horizontalAdvance(b.libelle));
    return largeur;
}

int GraphiqueExtensions::largeurValeurs() const {
    int largeur = 0;
    for (const Barre &b : barres_)
        largeur = std::max(largeur, fontMetrics().horizontalAdvance(b.valeur));
    return largeur;
}

QVector<QRectF> GraphiqueExtensions::rectangles() const {
    QVector<QRectF> rectangles;
    qint64 maximum = 0;
    for (const Barre &b : barres_)
        maximum = std::max(maximum, b.total);
    const int gauche = kMarge + largeurLibelles() + kEcart;
    // The length of the longest bar. It is at least 1, so a widget narrower than its two columns
    // still gives non-negative lengths.
    const int place = std::max(1, width() - gauche - kEcart - largeurValeurs() - kMarge);
    const int hauteur = hauteurLigne();
    for (qsizetype i = 0; i < barres_.size(); ++i) {
        // When every total is zero, all bars get zero length instead of dividing by zero.
        const double part = maximum > 0 ? double(barres_[i].total) / double(maximum) : 0.0;
        // Row i starts kMarge + i × (row height + kEcart) from the top, so rows are evenly spaced
        // whatever their count.
        rectangles.append(QRectF(gauche, kMarge + i * (hauteur + kEcart), part * place, hauteur));
    }
    return rectangles;
}

QSize GraphiqueExtensions::sizeHint() const {
    // An empty chart still asks for one row, where "Aucun fichier" is drawn. The 300 px is the
    // preferred room for the bars themselves.
    const int lignes = std::max<int>(1, int(barres_.size()));
    return QSize(kMarge * 2 + largeurLibelles() + largeurValeurs() + kEcart * 2 + 300,
                 kMarge * 2 + lignes * (hauteurLigne() + kEcart));
}

QSize GraphiqueExtensions::minimumSizeHint() const {
    return QSize(200, kMarge * 2 + hauteurLigne());
}

void GraphiqueExtensions::paintEvent(QPaintEvent *) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    if (barres_.isEmpty()) {
        peintre.drawText(rect(), Qt::AlignCenter, QStringLiteral("Aucun fichier"));
        return;
    }
    const QVector<QRectF> rectangles = this->rectangles();
    for (qsizetype i = 0; i < barres_.size(); ++i) {
        const QRectF &r = rectangles[i];
        const QRectF ligne(kMarge, r.top(), largeurLibelles(), r.height());
        peintre.setPen(palette().color(QPalette::Text));
        peintre.drawText(ligne, Qt::AlignRight | Qt::AlignVCenter, barres_[i].libelle);
        const QColor couleur = barres_[i].autres ? kAutres : kBarre;
        peintre.setPen(couleur.darker(130));
        peintre.setBrush(couleur);
        // A bar too short to see still shows as a line.
        peintre.drawRoundedRect(r.adjusted(0, 2, std::max(0.0, 1.0 - r.width()), -2), 2, 2);
        peintre.setPen(palette().color(QPalette::Text));
        peintre.drawText(QRectF(r.right() + kEcart, r.top(), largeurValeurs() + kEcart, r.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, barres_[i].valeur);
    }
}
