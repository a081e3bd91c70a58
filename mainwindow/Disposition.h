#pragma once

// The main window's layout rules, in twips, apart from any widget so that they can be
// checked directly. The window applies them at each size change and while the splitter
// between the tree and the file list is dragged.

struct RectTwips {
    int gauche = 0;
    int haut = 0;
    int largeur = 0;
    int hauteur = 0;
};

// Design size of the main window (outer size) and the smallest size it accepts.
constexpr int kLargeurConception = 10590;
constexpr int kHauteurConception = 7410;
constexpr int kLargeurMinimale = 8000;
constexpr int kHauteurMinimale = 4000;
// Closest the splitter comes to either side of Frame1.
constexpr int kMargeSeparateur = 400;
// Width of a tool-bar button and of a tool-bar separator.
constexpr int kLargeurBouton = 585;
constexpr int kLargeurSeparateurOutils = 135;
constexpr int kHauteurBarreOutils = 570;

// Places of the controls: window client coordinates, except TreeView1, Frame2 and
// ListFichier, which are relative to Frame1. Starts at the design places.
struct GeometrieFenetre {
    RectTwips Toolbar1{0, 0, kLargeurConception, kHauteurBarreOutils};
    RectTwips ProgressBar1{4440, 120, 4455, 375};
    RectTwips btnAnnuler{9000, 120, 1455, 375};
    RectTwips lblInfos{0, 600, 10575, 255};
    RectTwips Label1{0, 1005, 855, 255};
    RectTwips lblChemin{960, 960, 8415, 315};
    RectTwips btnOK{9480, 960, 855, 375};
    RectTwips Frame1{120, 1320, 10335, 5415};
    RectTwips TreeView1{120, 240, 4575, 4965};
    RectTwips Frame2{4750, 240, 50, 4695};
    RectTwips ListFichier{4800, 240, 5415, 5055};
};

// Lays the controls out for a window of outer size largeur x hauteur and the splitter at
// positionSeparateur percent of Frame1. Each width or height stands alone: a negative one
// is refused and the control keeps its previous one, while the other steps apply.
void Disposer(GeometrieFenetre &g, int largeur, int hauteur, int positionSeparateur);

// The splitter dragged: x is the pointer's position from the splitter's left edge. Moves
// the splitter there, kept kMargeSeparateur inside Frame1, and resizes the tree and the
// list. Returns the new PositionSeparateur.
int DeplacerSeparateur(GeometrieFenetre &g, int x);

// The splitter's left edge as a whole percentage of Frame1's width, a half to the even
// neighbour (1200 in 9600 gives 12). largeurFrame must be positive.
int PositionSeparateurDe(int gauche, int largeurFrame);
