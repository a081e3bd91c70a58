#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>

class QIODevice;

// A text written to a device in UTF-8 through one buffer of about a megabyte, so that an
// export streams: memory grows by the buffer only, whatever the size of the text.
class SortieUtf8 {
public:
    explicit SortieUtf8(QIODevice &appareil);

    // Bytes as they are: markup, separators, text already in UTF-8.
    void octets(QByteArrayView octets) {
        if (taille_ + octets.size() > tampon_.size())
            vider();
        if (octets.size() > tampon_.size()) {
            ecrire(octets);
            return;
        }
        std::memcpy(tampon_.data() + taille_, octets.data(), size_t(octets.size()));
        taille_ += octets.size();
    }
    void brut(QLatin1String ascii) { octets(QByteArrayView(ascii.data(), ascii.size())); }
    void brut(char c) {
        if (taille_ == tampon_.size())
            vider();
        tampon_.data()[taille_++] = c;
    }
    // Any text, encoded.
    void texte(QStringView texte);

    // Writes the buffer; false once any write failed.
    bool vider();

private:
    void ecrire(QByteArrayView octets);
    void anticiper();

    QIODevice &appareil_;
    QByteArray tampon_;
    qsizetype taille_ = 0;
    QStringEncoder encodeur_{QStringEncoder::Utf8};
    bool ok_ = true;
    qint64 anticipe_ = 0; // bytes of a saved file already sent on their way to the disk
};
