/*
 * Accumulates catalogue lines as bytes in a mode that starts as ASCII, unless UTF-8 is imposed,
 * and changes at most once, to Windows-1252 or to UTF-8. prendre hands out the bytes and feeds
 * those of a non-UTF-8 mode to a validator, which ambigu reads.
 */
#include "catalogue/encodeur_catalogue.h"

#include "catalogue/model.h"

namespace {

bool Ascii(const char *octets, qsizetype taille) {
    for (qsizetype i = 0; i < taille; ++i)
        if (static_cast<unsigned char>(octets[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

EncodeurCatalogue::EncodeurCatalogue(bool utf8) : mode_(utf8 ? Mode::Utf8 : Mode::Ascii) {}

void EncodeurCatalogue::noeud(const NoeudDossier &noeud) {
    // A node without a parent is the root and carries the extra "*[Racine]" field.
    if (noeud.parent < 0)
        ligne({noeud.cle, u"*", noeud.texte, u"*[Racine]"});
    else
        ligne({noeud.cle, u"*", noeud.texte});
}

void EncodeurCatalogue::ficheUtf8(QByteArrayView fiche) {
    if (inadapte_)
        return;
    // The record's bytes are copied as they are when they are UTF-8 already or plain ASCII.
    // Otherwise it is decoded and re-encoded through ligne, which may change the mode.
    if (mode_ == Mode::Utf8 || EstAscii(fiche)) {
        octets_.append(fiche.data(), fiche.size());
        octets_.append("\r\n", 2);
        return;
    }
    ligne({QString::fromUtf8(fiche)});
}

void EncodeurCatalogue::ligne(std::initializer_list<QStringView> morceaux) {
    if (inadapte_)
        return;
    for (const QStringView texte : morceaux) {
        morceau(texte);
        if (inadapte_)
            return;
    }
    octets_.append("\r\n", 2);
}

void EncodeurCatalogue::morceau(QStringView texte) {
    const qsizetype debut = octets_.size();
    switch (mode_) {
    case Mode::Utf8:
        EncoderUtf8(texte, octets_);
        return;
    case Mode::Windows1252:
        if (!EncoderWindows1252(texte, octets_))
            inadapte_ = true;
        return;
    case Mode::Ascii:
        if (!EncoderWindows1252(texte, octets_)) {
            // Everything before this piece is ASCII, the same bytes in UTF-8.
            octets_.truncate(debut);
            mode_ = Mode::Utf8;
            EncoderUtf8(texte, octets_);
        } else if (!Ascii(octets_.constData() + debut, octets_.size() - debut)) {
            mode_ = Mode::Windows1252;
        }
        return;
    }
}

QByteArray EncodeurCatalogue::prendre() {
    // The validator sees every byte taken while the mode is not UTF-8, so ambigu covers the whole
    // Windows-1252 text.
    if (mode_ != Mode::Utf8)
        validateur_.ajouter(octets_.constData(), octets_.size());
    total_ += octets_.size();
    QByteArray pris;
    pris.swap(octets_);
    return pris;
}
