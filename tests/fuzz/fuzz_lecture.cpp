// Any bytes as a catalogue file: the reader never crashes, leaks or runs away, and a
// catalogue it reads whole is written and read back the same.
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

bool Pareils(const Catalogue &a, const Catalogue &b) {
    if (a.nombreNoeuds() != b.nombreNoeuds() || a.List2().toList() != b.List2().toList())
        return false;
    for (qsizetype i = 0; i < a.nombreNoeuds(); ++i) {
        const NoeudDossier &x = a.noeud(i);
        const NoeudDossier &y = b.noeud(i);
        if (x.cle != y.cle || x.texte != y.texte || a.image(i) != b.image(i) ||
            x.parent != y.parent)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
    // In memory when it can be: saving syncs the file to disk.
    static QTemporaryDir dossier(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm/cartulane-fuzz-XXXXXX")
                                     : QString());
    const QString entree = dossier.filePath(QStringLiteral("entree.ctn"));
    const QString sortie = dossier.filePath(QStringLiteral("sortie.ctn"));
    {
        QFile f(entree);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char *>(donnees), qint64(taille)) != qint64(taille))
            std::abort();
    }
    Contexte contexte;
    contexte.TraitementActif = true;
    Catalogue lu;
    if (LireCatalogue(lu, entree, contexte) != ResultatLecture::Ok)
        return 0;
    if (!EcrireCatalogue(lu, sortie, contexte))
        std::abort();
    Catalogue relu;
    if (LireCatalogue(relu, sortie, contexte) != ResultatLecture::Ok || !Pareils(lu, relu))
        std::abort();
    return 0;
}
