#include "catalogue/sortie_utf8.h"

#include <QIODevice>

namespace {

constexpr qsizetype kTaille = 1024 * 1024;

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
}

bool SortieUtf8::vider() {
    if (taille_ > 0)
        ecrire(QByteArrayView(tampon_.constData(), taille_));
    taille_ = 0;
    return ok_;
}
