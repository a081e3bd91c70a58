#pragma once

#include "catalogue/encodage.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <initializer_list>

struct NoeudDossier;

// Encodes the lines of the catalogue text (layout in catalogue_file.h) as they come, by
// the rule of encodage.h, into bytes the caller takes piece by piece.
//
// Windows-1252 and UTF-8 give the same bytes for plain ASCII, so the choice waits for the
// first character beyond it: one that fits Windows-1252 chooses Windows-1252, one that
// does not chooses UTF-8 for good (the whole text could not be Windows-1252). Once
// Windows-1252 is chosen, a later character that does not fit, or a text whose bytes
// would read back as UTF-8, means the text must be encoded again from its start in UTF-8.
class EncodeurCatalogue {
public:
    // utf8: encode in UTF-8 from the start, without any choice.
    explicit EncodeurCatalogue(bool utf8);

    void entete() { ligne({u"Cartulane 1.1"}); }
    void noeud(const NoeudDossier &noeud);
    void section() { ligne({u"[Fichiers]"}); }
    void fiche(const QString &fiche) { ligne({fiche}); }
    // A record given in UTF-8: its bytes go as they are when they are the encoding's own.
    void ficheUtf8(QByteArrayView fiche);
    // Appends one line made of these pieces, followed by CR LF. Nothing more is encoded
    // once the encoding turned out unfit.
    void ligne(std::initializer_list<QStringView> morceaux);

    // Encoded bytes not taken yet.
    qsizetype enAttente() const { return octets_.size(); }
    // Takes the bytes encoded since the last call.
    QByteArray prendre();
    // Bytes encoded so far, taken or not.
    qint64 total() const { return total_ + octets_.size(); }

    // True once Windows-1252 was chosen and a character did not fit it.
    bool inadapte() const { return inadapte_; }
    // True when the bytes taken so far are Windows-1252 that would read back as UTF-8.
    bool ambigu() const {
        return mode_ != Mode::Utf8 && !validateur_.ascii() && validateur_.valide();
    }
    // True when the text is encoded in UTF-8 (chosen or imposed).
    bool utf8() const { return mode_ == Mode::Utf8; }

private:
    enum class Mode { Ascii, Windows1252, Utf8 };

    void morceau(QStringView texte);

    Mode mode_;
    QByteArray octets_;
    qint64 total_ = 0;
    ValidateurUtf8 validateur_;
    bool inadapte_ = false;
};
