/*
 * Checks the pictures that Icone, ImageList1 and ImageList2 hand out. Every picture in Toutes must
 * offer drawings at 16, 24, 32, 48 and 64 pixels that are really painted. A high-density request
 * must pick the larger drawing rather than scale a small one, and the numbered lists must map
 * their indices onto the same pictures as Icone. Icons are compared by rendering both at 16 and 32
 * pixels, and "painted" is measured as the share of pixels with any alpha.
 */
#include "resources/Icones.h"

#include <QImage>
#include <QtTest>

namespace {

// Every Image value the tests walk through; a picture left out of this array is not checked by
// tailles.
const Image Toutes[] = {Image::Nouveau,
                        Image::Ouvrir,
                        Image::Enregistrer,
                        Image::Ajouter,
                        Image::Rechercher,
                        Image::Supprimer,
                        Image::Quitter,
                        Image::Racine,
                        Image::Dossier,
                        Image::DossierOuvert,
                        Image::Fichier,
                        Image::FichierGrand,
                        Image::LecteurAmovible,
                        Image::LecteurFixe,
                        Image::LecteurReseau,
                        Image::LecteurCDROM,
                        Image::LecteurIndetermine,
                        Image::Atteindre,
                        Image::Parcourir,
                        Image::Fenetre,
                        Image::Executable};

// Share of the pixels that are not fully transparent.
double Couverture(const QImage &image) {
    // Converting to ARGB32 lets qAlpha read every pixel the same way whatever format the pixmap
    // had; each comparison adds 1 for a pixel whose alpha is above 0.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qsizetype pleins = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            pleins += qAlpha(argb.pixel(x, y)) > 0;
    return double(pleins) / double(argb.width() * argb.height());
}

// Two icons count as the same picture when their 16 and 32 pixel renderings are equal.
bool MemeImage(const QIcon &a, const QIcon &b) {
    return a.pixmap(16).toImage() == b.pixmap(16).toImage() &&
           a.pixmap(32).toImage() == b.pixmap(32).toImage();
}

} // namespace

class TestIcones : public QObject {
    Q_OBJECT
private slots:
    // Every picture exists at the sizes of 96, 144 and 192 DPI and is really drawn.
    void tailles() {
        for (const Image image : Toutes) {
            const QIcon icone = Icone(image);
            QVERIFY(!icone.isNull());
            const QList<QSize> tailles = icone.availableSizes();
            // 16 and 32 are the base sizes; 24 and 48 are those at 144 DPI (×1.5), and 32 and 64
            // at 192 DPI (×2).
            for (const int cote : {16, 24, 32, 48, 64}) {
                QVERIFY2(tailles.contains(QSize(cote, cote)),
                         qPrintable(QStringLiteral("image %1, %2 px").arg(int(image)).arg(cote)));
                const QImage dessin = icone.pixmap(cote).toImage();
                QCOMPARE(dessin.size(), QSize(cote, cote));
                // More than 15 % of the pixels must be non-transparent, so a blank or nearly empty
                // drawing fails.
                QVERIFY(Couverture(dessin) > 0.15);
            }
        }
    }

    // At 1.5 device pixels per point a 16-point icon is the 24-pixel drawing itself, not
    // a blurred enlargement of the 16-pixel one.
    void ecranDense() {
        const QPixmap pixmap = Icone(Image::Dossier).pixmap(QSize(16, 16), 1.5);
        QCOMPARE(pixmap.size(), QSize(24, 24));
        // The ratio is set back to 1.0 and both sides are converted to ARGB32, so the rendering
        // and the 24-pixel resource file are compared on the same footing.
        QImage dessin = pixmap.toImage();
        dessin.setDevicePixelRatio(1.0);
        QCOMPARE(dessin.convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/images/dossier-24.png"))
                     .convertToFormat(QImage::Format_ARGB32));
        // A 32-point tool icon at ratio 2 must come out 64 pixels, a size tailles requires.
        const QPixmap outil = Icone(Image::Ouvrir).pixmap(QSize(32, 32), 2.0);
        QCOMPARE(outil.size(), QSize(64, 64));
    }

    // Indices 1 to 7 hold pictures, with 3, 5, 6 and 7 being the root, closed folder, open folder
    // and file; 0 and 8 fall outside and give a null icon. The closed and open folders must
    // differ.
    void imageList1() {
        QVERIFY(MemeImage(ImageList1(3), Icone(Image::Racine)));
        QVERIFY(MemeImage(ImageList1(5), Icone(Image::Dossier)));
        QVERIFY(MemeImage(ImageList1(6), Icone(Image::DossierOuvert)));
        QVERIFY(MemeImage(ImageList1(7), Icone(Image::Fichier)));
        QVERIFY(!MemeImage(ImageList1(5), ImageList1(6)));
        for (int i = 1; i <= 7; ++i)
            QVERIFY(!ImageList1(i).isNull());
        QVERIFY(ImageList1(0).isNull());
        QVERIFY(ImageList1(8).isNull());
    }

    // Index 1 is the large file and 2 to 8 are the seven tool-bar pictures in tool-bar order; 0
    // and 9 are null.
    void imageList2() {
        QVERIFY(MemeImage(ImageList2(1), Icone(Image::FichierGrand)));
        const Image outils[] = {Image::Nouveau, Image::Ouvrir,     Image::Enregistrer,
                                Image::Ajouter, Image::Rechercher, Image::Supprimer,
                                Image::Quitter};
        for (int i = 0; i < 7; ++i)
            QVERIFY(MemeImage(ImageList2(i + 2), Icone(outils[i])));
        QVERIFY(ImageList2(0).isNull());
        QVERIFY(ImageList2(9).isNull());
    }

    void fondAPropos() {
        // The @2x background is exactly twice the 483 by 293 one in each direction.
        QCOMPARE(QImage(QStringLiteral(":/images/apropos.png")).size(), QSize(483, 293));
        QCOMPARE(QImage(QStringLiteral(":/images/apropos@2x.png")).size(), QSize(966, 586));
    }
};

// QTEST_MAIN creates a full GUI application, which rendering QIcon and QPixmap needs.
QTEST_MAIN(TestIcones)
#include "tst_icones.moc"
