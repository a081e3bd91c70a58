#include "catalogue/sortie_utf8.h"

#include <QIODevice>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

constexpr qsizetype kTaille = 1024 * 1024;
constexpr qint64 kAnticipation = 8 * 1024 * 1024;

} // namespace

SortieUtf8::SortieUtf8(QIODevice &appareil)
    : appareil_(appareil), tampon_(kTaille, Qt::Uninitialized) {}

void SortieUtf8::texte(QStringView texte) {
    const qsizetype place = encodeur_.requiredSpace(texte.size());
    if (taille_ + place > tampon_.size()) {
        vider();
        if (place > tampon_.size()) {
            const QByteArray grand = encodeur_.encode(texte);
            ecrire(grand);
            return;
        }
    }
    char *fin = encodeur_.appendToBuffer(tampon_.data() + taille_, texte);
    taille_ = fin - tampon_.constData();
}

void SortieUtf8::ecrire(QByteArrayView octets) {
    if (ok_)
        ok_ = appareil_.write(octets.data(), octets.size()) == octets.size();
    if (ok_)
        anticiper();
}

// A saved file is synced to the disk before it takes its place: the disk starts writing
// every few megabytes as they come, so that the sync at the end has little left to wait for.
void SortieUtf8::anticiper() {
#ifdef Q_OS_LINUX
    auto *fichier = qobject_cast<QSaveFile *>(&appareil_);
    if (!fichier || fichier->handle() < 0)
        return;
    const qint64 position = fichier->pos();
    if (position - anticipe_ < kAnticipation)
        return;
    // Only a hint: a failure here changes nothing to the writes.
    ::sync_file_range(fichier->handle(), anticipe_, position - anticipe_, SYNC_FILE_RANGE_WRITE);
    anticipe_ = position;
#endif
}

bool SortieUtf8::vider() {
    if (taille_ > 0)
        ecrire(QByteArrayView(tampon_.constData(), taille_));
    taille_ = 0;
    return ok_;
}
