#pragma once

#include "search/statistiques.h"

#include <QLocale>
#include <QRectF>
#include <QVector>
#include <QWidget>

// A bar chart of the sizes per extension, drawn with QPainter: one bar per extension, the
// largest first, bar lengths in proportion to the totals; past the first few, the rest are
// gathered in a last bar.
class GraphiqueExtensions : public QWidget {
    Q_OBJECT
public:
    struct Barre {
        QString libelle;  // ".jpg", "(sans extension)" or "autres (N extensions)"
        qint64 total = 0; // hundredths of a kilobyte
        QString valeur;   // the total as shown beside the bar
        bool autres = false;
    };
    static constexpr int kBarresMax = 12;

    explicit GraphiqueExtensions(QWidget *parent = nullptr);

    // Extensions largest first, as CalculerStatistiques gives them.
    void definir(const QVector<TailleExtension> &extensions,
                 const QLocale &locale = QLocale::system());
    const QVector<Barre> &barres() const { return barres_; }
    // Where each bar lies at the widget's present size.
    QVector<QRectF> rectangles() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int hauteurLigne() const;
    int largeurLibelles() const;
    int largeurValeurs() const;

    QVector<Barre> barres_;
};
