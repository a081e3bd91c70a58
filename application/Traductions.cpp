#include "application/Traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6.4's French file predates the file type texts of QAbstractFileIconProvider, so the
// Type column of the file dialogs said "Folder".
class TraductionComplementaire : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *contexte, const char *source, const char *, int) const override {
        if (qstrcmp(contexte, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct {
            const char *source;
            const char *traduction;
        } kTextes[] = {{"Drive", "Lecteur"},
                       {"Folder", "Dossier"},
                       {"File Folder", "Dossier de fichiers"},
                       {"Shortcut", "Raccourci"},
                       {"Alias", "Alias"},
                       {"Unknown", "Inconnu"}};
        for (const auto &t : kTextes)
            if (qstrcmp(source, t.source) == 0)
                return QString::fromUtf8(t.traduction);
        return QString();
    }
};

} // namespace

void InstallerTraductionsQt(QCoreApplication &application) {
    // Installed first, so asked last: Qt's own translation wins wherever it has the text.
    QCoreApplication::installTranslator(new TraductionComplementaire(&application));
    auto *qt = new QTranslator(&application);
    if (qt->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}
