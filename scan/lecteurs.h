#pragma once

#include <QString>
#include <QVector>

enum class TypeLecteur { Indetermine, Amovible, Fixe, Reseau, CDROM };

struct Lecteur {
    QString pointMontage; // the button's path
    TypeLecteur type = TypeLecteur::Indetermine;
};

// Mounted volumes that hold files, in mount-table order, at most eight.
QVector<Lecteur> ListerLecteurs();

// True when the path is absolute in this platform's form and names an existing,
// readable folder on a mounted volume.
bool LecteurPret(const QString &chemin);
