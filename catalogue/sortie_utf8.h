#pragma once

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

class QIODevice;

// A text written to a device in UTF-8 through one buffer of about a megabyte, so that an
// export streams: memory grows by the buffer only, whatever the size of the text.
class SortieUtf8 {
public:
    explicit SortieUtf8(QIODevice &appareil);

    // ASCII as it is (markup, separators).
    void brut(QLatin1String ascii) {
        tampon_.append(ascii.data(), ascii.size());
        vidangeSiPlein();
    }
    void brut(char c) { tampon_.append(c); }
    // Any text, encoded.
    void texte(QStringView texte);

    // Writes the buffer; false once any write failed.
    bool vider();

private:
    void vidangeSiPlein() {
        if (tampon_.size() >= kTaille)
            vider();
    }

    static constexpr qsizetype kTaille = 1024 * 1024;
    QIODevice &appareil_;
    QByteArray tampon_;
    QStringEncoder encodeur_{QStringEncoder::Utf8};
    bool ok_ = true;
};
