// Any bytes as a catalogue of format 1.0: the conversion never crashes, and what it packs
// unpacks to the very bytes it was given and opens as a catalogue.
#include "catalogue/catalogue_file.h"
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/conversion.h"
#include "catalogue/model.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
    // In memory when it can be: saving syncs the file to disk.
    static QTemporaryDir dossier(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm/cartulane-fuzz-XXXXXX")
                                     : QString());
    const QString ancien = dossier.filePath(QStringLiteral("ancien.ctn"));
    const QByteArray octets(reinterpret_cast<const char *>(donnees), qsizetype(taille));
    {
        QFile f(ancien);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
            std::abort();
    }
    QString nouveau;
    QFile::remove(NomConverti(ancien));
    if (ConvertirCatalogue(ancien, &nouveau) != ResultatConversion::Ok)
        return 0;
    QBuffer texte;
    texte.open(QIODevice::WriteOnly);
    const ResultatConteneur r = DecompresserVers(nouveau, texte);
    if (!r.ok || r.code != 0 || texte.data() != octets)
        std::abort();
    Contexte contexte;
    contexte.TraitementActif = true;
    Catalogue catalogue;
    if (LireCatalogue(catalogue, nouveau, contexte) == ResultatLecture::FormatNonReconnu)
        std::abort();
    return 0;
}
