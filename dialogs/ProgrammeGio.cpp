#include "dialogs/ProgrammeParDefaut.h"

#include <QFile>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <memory>

// The desktop's own answer, through GIO: it follows mimeapps.list, the desktop's own
// lists, the applications' index and the parent types as the desktop itself does.

namespace {

struct LibererObjet {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};
struct LibererTexte {
    void operator()(gchar *texte) const { g_free(texte); }
};
using Programme = std::unique_ptr<GAppInfo, LibererObjet>;
using Texte = std::unique_ptr<gchar, LibererTexte>;

// A file icon by its path, a theme icon by its first name.
QString NomIcone(GIcon *icone) {
    if (G_IS_FILE_ICON(icone)) {
        const Texte chemin(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icone))));
        return chemin ? QFile::decodeName(chemin.get()) : QString();
    }
    if (G_IS_THEMED_ICON(icone)) {
        const gchar *const *noms = g_themed_icon_get_names(G_THEMED_ICON(icone));
        if (noms && noms[0])
            return QString::fromUtf8(noms[0]);
    }
    return QString();
}

} // namespace

void ChercherProgramme(const QMimeType &type, AssociationFichier &association) {
    const Programme programme(
        g_app_info_get_default_for_type(type.name().toUtf8().constData(), FALSE));
    if (!programme || !G_IS_DESKTOP_APP_INFO(programme.get()))
        return;
    const char *fichier = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(programme.get()));
    if (!fichier)
        return;
    association.fichierDesktop = QFile::decodeName(fichier);
    association.nom = QString::fromUtf8(g_app_info_get_display_name(programme.get()));
    if (GIcon *icone = g_app_info_get_icon(programme.get()))
        association.icone = NomIcone(icone);
}
