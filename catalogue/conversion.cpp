/*
 * Turns a catalogue file whose text begins with "Cartulane" into the packed container at level 9.
 * It reads only the first bytes to check the header, then names the output from the source, with a
 * ".ctn" ending in any case replaced by " 1.ctn".
 */
#include "catalogue/conversion.h"

#include "catalogue/container.h"

#include <QFile>
#include <zlib.h>

namespace {

const QLatin1String kEntete("Cartulane");
const QLatin1String kExtension(".ctn");

} // namespace

QString NomConverti(const QString &source) {
    QString nom = source;
    if (nom.endsWith(kExtension, Qt::CaseInsensitive))
        nom.chop(kExtension.size());
    // "Liste.CTN" gives "Liste 1.ctn"; "Liste" gives "Liste 1.ctn".
    return nom + QLatin1String(" 1.ctn");
}

ResultatConversion ConvertirCatalogue(const QString &source, QString *nouveauNom) {
    if (source.isEmpty())
        return ResultatConversion::Erreur;
    QByteArray debut;
    {
        QFile fichier;
        if (!OuvrirEnLecture(fichier, source))
            return ResultatConversion::Erreur;
        debut = fichier.read(kEntete.size());
        if (debut.isEmpty())
            return ResultatConversion::Erreur; // empty or unreadable
    }
    // A 1.1 catalogue begins with its length, not with text.
    if (debut != QByteArray(kEntete.data(), kEntete.size()))
        return ResultatConversion::FormatNonReconnu;
    const QString nom = NomConverti(source);
    // The name is set before packing, so the caller gets it even when packing fails.
    if (nouveauNom)
        *nouveauNom = nom;
    const ResultatConteneur r = CompresserFichier(source, nom, Z_BEST_COMPRESSION);
    return r.ok && r.code == Z_OK ? ResultatConversion::Ok : ResultatConversion::Erreur;
}
