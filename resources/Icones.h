#pragma once

#include <QIcon>

// The program's pictures.
enum class Image {
    Nouveau,
    Ouvrir,
    Enregistrer,
    Ajouter,
    Rechercher,
    Supprimer,
    Quitter,
    Racine,
    Dossier,
    DossierOuvert,
    Fichier,
    FichierGrand,
    LecteurAmovible,
    LecteurFixe,
    LecteurReseau,
    LecteurCDROM,
    LecteurIndetermine,
    Atteindre,
    Parcourir,
    Fenetre,
    Executable
};

// Every picture comes in the sizes its use needs at 1, 1.5 and 2 device pixels per
// point (16, 24, 32, 48, 64), so that QIcon picks a sharp one.
QIcon Icone(Image image);

// The 16 x 16 list of the tree and the file list's small icons (1-based: 3 root,
// 5 folder, 6 open folder, 7 file; 1 fixed, 2 CD-ROM and 4 removable drive).
QIcon ImageList1(int index);
// The 32 x 32 list shared by the tool bar and the file list's large icons (1-based:
// 1 file, then Nouveau, Ouvrir, Enregistrer, Ajouter, Rechercher, Supprimer, Quitter).
// Both return a null icon outside their range.
QIcon ImageList2(int index);
