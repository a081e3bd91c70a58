/*
 * Gives the status-line texts shown when the pointer is over a control of the main window. Each
 * function returns a fixed text, except BarreOutils, which maps a twip offset along the tool bar
 * to an entry's text.
 */
#include "mainwindow/Survol.h"

#include "mainwindow/Disposition.h"

namespace Survol {

QString Defaut() {
    return QStringLiteral("Cartulane - Pointez sur une commande pour obtenir une description");
}

QString Separateur() {
    return QStringLiteral("Glissez à droite ou à gauche pour redimentionner les fenêtres");
}

QString Arbre() {
    return QStringLiteral("Dossiers - Double-cliquez pour développer un dossier");
}

QString Liste() {
    return QStringLiteral("Fichiers - Double-cliquez pour obtenir des informations");
}

QString Annuler() {
    return QStringLiteral("Arrête l'ouverture, l'enregistrement ou la recherche de fichiers");
}

QString Progression() {
    return QStringLiteral("Barre de progression pour l'ajout, l'ouverture, l'enregistrement...");
}

std::optional<QString> BarreOutils(int x) {
    // Right edges of the tool-bar entries, from left to right, with their texts.
    struct Zone {
        int fin;
        const char16_t *texte;
    };
    constexpr int b = kLargeurBouton;
    constexpr int s = kLargeurSeparateurOutils;
    // The right edges grow by a button width b or a separator width s, so the first zone whose
    // edge is above x holds x; for example, x = b falls in the second zone.
    static const Zone zones[] = {
        {b, u"Crée une nouvelle liste de lecteurs, dossiers et fichiers"},
        {2 * b, u"Ouvre une liste existante"},
        {3 * b, u"Enregistre la liste actuelle"},
        {3 * b + s, u""},
        {4 * b + s, u"Ajoute un lecteur ou un dossier à la liste"},
        {5 * b + s, u"Recherche un fichier ou un dossier"},
        {6 * b + s, u"Supprime le lecteur sélectionné de la liste"},
        {6 * b + 2 * s, u""},
        {7 * b + 2 * s, u"Quitte le programme"},
    };
    for (const Zone &z : zones)
        if (x < z.fin)
            return QString::fromUtf16(z.texte);
    // At exactly the last right edge no zone matched, and the text stays as it is; past it, the
    // default text comes back.
    if (x == 7 * b + 2 * s)
        return std::nullopt;
    return Defaut();
}

} // namespace Survol
