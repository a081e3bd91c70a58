#include "catalogue/sortie_utf8.h"

#include <QIODevice>

SortieUtf8::SortieUtf8(QIODevice &appareil) : appareil_(appareil) {
    tampon_.reserve(kTaille + 64 * 1024);
}

void SortieUtf8::texte(QStringView texte) {
    const qsizetype avant = tampon_.size();
    tampon_.resize(avant + encodeur_.requiredSpace(texte.size()));
    char *fin = encodeur_.appendToBuffer(tampon_.data() + avant, texte);
    tampon_.resize(fin - tampon_.constData());
    vidangeSiPlein();
}

bool SortieUtf8::vider() {
    if (ok_ && !tampon_.isEmpty())
        ok_ = appareil_.write(tampon_) == tampon_.size();
    tampon_.resize(0);
    return ok_;
}
