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
    Fenetre
};

QIcon Icone(Image image);

// The 16 x 16 list of the tree and the file list's small icons (1-based: 3 root,
// 5 folder, 6 open folder, 7 file).
QIcon ImageList1(int index);
// The 32 x 32 list shared by the tool bar and the file list's large icons (1-based).
QIcon ImageList2(int index);
