// Any text as a key or a record: the cutting rules never crash and keep their promises.
#include "catalogue/model.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
    const QString texte =
        QString::fromUtf8(reinterpret_cast<const char *>(donnees), qsizetype(taille));
    const FicheDecoupee f = DecouperFiche(texte);
    // The folder key starts the record; its length is found without building it.
    if (!texte.startsWith(f.CleDossier) || LongueurCleDossier(texte) != f.CleDossier.size())
        std::abort();
    // The parent key starts the key: shorter, or the key itself for a drive root.
    if (!texte.startsWith(CleParent(texte)))
        std::abort();
    const QString source = SourceDe(texte);
    if (!texte.startsWith(source))
        std::abort();
    if (texte.contains(QLatin1String(" : ")) && !AppartientASource(texte, source))
        std::abort();
    SeparateurDe(texte);
    JoindreChemin(texte, f.NomFichier);
    return 0;
}
