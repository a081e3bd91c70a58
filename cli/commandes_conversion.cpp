// The 1.0 to 1.1 conversion of a catalogue file.
#include "catalogue/conversion.h"
#include "catalogue/textes.h"
#include "cli/commandes.h"
#include "cli/console.h"

#include <QCommandLineParser>

// Returns 0 when the conversion succeeds and 1 from echec when it fails. A name that SansEspaces
// leaves empty is bad usage, which returns 2, and no file is touched.
int CommandeConvertir(const QCommandLineParser &ligne, Console &console) {
    const QString source = SansEspaces(ligne.positionalArguments().at(0)).toString();
    if (source.isEmpty())
        return console.mauvaisUsage(QStringLiteral("convertir attend un fichier."));
    QString nouveau;
    // ConvertirCatalogue fills nouveau with the converted file's name, and that name is printed
    // only on success.
    switch (ConvertirCatalogue(source, &nouveau)) {
    case ResultatConversion::Ok:
        console.ligne(QStringLiteral("Conversion de ") + source + QStringLiteral(" en\n") +
                      nouveau + QStringLiteral(" réussie."));
        return 0;
    case ResultatConversion::FormatNonReconnu:
        return console.echec(QStringLiteral("Cartulane - Format non reconnu"),
                             QStringLiteral("Fichier endommagé ou mauvaise version\n"
                                            "Impossible de convertir ce fichier."));
    // Erreur, and any value the switch does not name, reach the generic file failure that follows
    // the switch.
    case ResultatConversion::Erreur:
        break;
    }
    return console.echec(QStringLiteral("Cartulane - Erreur fichier"),
                         QStringLiteral("Impossible de convertir le fichier ") + source);
}
