/*
 * Computes the main window's control places in twips from its outer size and the splitter's
 * position, writing into a GeometrieFenetre. Disposer lays out every control, while
 * DeplacerSeparateur moves only the splitter and the two panes beside it.
 */
#include "mainwindow/Disposition.h"

#include "application/Twips.h"

namespace {

// The window system refuses a negative width or height: the control keeps its own.
void DefinirLargeur(RectTwips &r, int largeur) {
    if (largeur >= 0)
        r.largeur = largeur;
}

void DefinirHauteur(RectTwips &r, int hauteur) {
    if (hauteur >= 0)
        r.hauteur = hauteur;
}

// Tree and list on either side of the splitter.
void PlacerVolets(GeometrieFenetre &g) {
    // With the splitter at 4750, the tree is 4610 wide and the list starts at 4810. In a Frame1
    // 10335 wide, the list is then 5425 wide.
    DefinirLargeur(g.TreeView1, g.Frame2.gauche - 140);
    g.ListFichier.gauche = g.TreeView1.largeur + 200;
    DefinirLargeur(g.ListFichier, g.Frame1.largeur - 300 - g.TreeView1.largeur);
}

} // namespace

void Disposer(GeometrieFenetre &g, int largeur, int hauteur, int positionSeparateur) {
    DefinirLargeur(g.Toolbar1, largeur);
    DefinirLargeur(g.lblInfos, largeur);
    DefinirLargeur(g.Frame1, largeur - 360);
    DefinirHauteur(g.Frame1, hauteur - 2200);
    // Frame1 is sized first because the later steps read its size. The product is taken in 64
    // bits: at 45 percent of 10335, 465075 over 100 rounds to 4651.
    g.Frame2.gauche = int(ArrondiPair(qint64(positionSeparateur) * g.Frame1.largeur, 100));
    g.btnOK.gauche = g.Frame1.largeur - 750;
    // The list's height is set before the tree copies it, and Frame2 takes the tree's height last.
    DefinirHauteur(g.ListFichier, g.Frame1.hauteur - 380);
    DefinirHauteur(g.TreeView1, g.ListFichier.hauteur);
    PlacerVolets(g);
    DefinirLargeur(g.lblChemin, g.Frame1.largeur - 1800);
    DefinirLargeur(g.ProgressBar1, largeur - 6200);
    g.btnAnnuler.gauche = largeur - 1650;
    DefinirHauteur(g.Frame2, g.TreeView1.hauteur);
}

int DeplacerSeparateur(GeometrieFenetre &g, int x) {
    int gauche = g.Frame2.gauche + x;
    // The right clamp comes first, so in a Frame1 narrower than 800 the left margin wins. For
    // example, 4750 dragged by 250 gives 5000, which is 48 percent of 10335.
    if (g.Frame1.largeur - kMargeSeparateur < gauche)
        gauche = g.Frame1.largeur - kMargeSeparateur;
    if (gauche < kMargeSeparateur)
        gauche = kMargeSeparateur;
    g.Frame2.gauche = gauche;
    // A Frame1 with no width gives 0, keeping to PositionSeparateurDe's positive-width rule.
    const int position = g.Frame1.largeur > 0 ? PositionSeparateurDe(gauche, g.Frame1.largeur) : 0;
    PlacerVolets(g);
    return position;
}

int PositionSeparateurDe(int gauche, int largeurFrame) {
    return int(ArrondiPair(qint64(gauche) * 100, largeurFrame));
}
