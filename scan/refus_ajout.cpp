/*
 * Builds the refusal for a proposed source: RefusAjout stops at the first failing check, so a bad
 * path hides any fault in the name, and a refusal is a title and a text. CaractereInterditDansNom
 * also serves as the test that std::any_of runs over the name.
 */
#include "scan/refus_ajout.h"

#include "catalogue/model.h"
#include "scan/lecteurs.h"

#include <algorithm>

namespace {

// How the refusal names a character of the path that the catalogue file cannot carry.
QString CaractereDeChemin(QChar c) {
    if (c == QLatin1Char('*'))
        return QStringLiteral("le caractère « * »");
    if (c == QLatin1Char('\r'))
        return QStringLiteral("un retour chariot");
    if (c == QLatin1Char('\n'))
        return QStringLiteral("un saut de ligne");
    // Any other character gives an empty text, which RefusAjout takes as allowed.
    return {};
}

} // namespace

bool CaractereInterditDansNom(QChar c) {
    // This set must match the characters listed in the name refusal's text.
    return QStringView(u"\\:*[]\r\n").contains(c);
}

std::optional<Refus> RefusAjout(const Catalogue &catalogue, const QString &nom,
                                const QString &chemin, bool pointFinal) {
    // With pointFinal false the suffix is empty, so a text such as "Nom de la source déjà utilisé"
    // ends without a full stop.
    const QString fin = pointFinal ? QStringLiteral(".") : QString();
    if (!LecteurPret(chemin))
        return Refus{QStringLiteral("Cartulane - Non prêt"),
                     QStringLiteral("Le lecteur choisis n'est pas prêt ou n'existe pas") + fin};
    // Only the first offending character is named: for a path "a*b\n" the refusal names the star.
    for (const QChar c : chemin)
        if (const QString caractere = CaractereDeChemin(c); !caractere.isEmpty())
            return Refus{
                QStringLiteral("Cartulane - Chemin incorrect"),
                QStringLiteral("Ce dossier ne peut pas être ajouté : son chemin contient ") +
                    caractere + QStringLiteral(", que le catalogue ne peut pas enregistrer") + fin};
    // "Cartulane" is refused with the same text as an empty name; the comparison is
    // case-sensitive.
    if (nom.isEmpty() || nom == QLatin1String("Cartulane"))
        return Refus{QStringLiteral("Cartulane - Données incomplètes"),
                     QStringLiteral("Veuillez taper un nom pour la source") + fin};
    if (std::any_of(nom.begin(), nom.end(), CaractereInterditDansNom))
        return Refus{QStringLiteral("Cartulane - Nom incorrect"),
                     QStringLiteral("Le nom de la source ne peut contenir aucun des caractères "
                                    "\\ : * [ ] ni de saut de ligne") +
                         fin};
    // Names are compared with ==, so two names that differ only in case are both accepted.
    for (const qsizetype racine : catalogue.racines())
        if (SourceDe(catalogue.noeud(racine).cle) == nom)
            return Refus{QStringLiteral("Cartulane - Nom existant"),
                         QStringLiteral("Nom de la source déjà utilisé") + fin};
    return std::nullopt;
}
