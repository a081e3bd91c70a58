#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVector>
#include <cstdlib>
#include <memory>
#include <vector>

// The bytes of records, in UTF-8, in large blocks that only grow: a record once written
// never moves, so every list made over the same blocks reads it where it was written, and
// ten million records cost a few hundred allocations, not ten million.
class BlocsFiches {
public:
    // Writes the record and returns its place: the block in the high 32 bits, the offset
    // in the low ones. The bytes are preceded there by their length.
    quint64 ecrire(QByteArrayView octets);
    QByteArrayView lire(quint64 place) const {
        const auto *p = reinterpret_cast<const unsigned char *>(blocs_[place >> 32].get() +
                                                                (place & 0xFFFFFFFFu));
        qsizetype taille = 0;
        for (int decalage = 0;; decalage += 7) {
            const unsigned char c = *p++;
            taille |= qsizetype(c & 0x7F) << decalage;
            if (c < 0x80)
                break;
        }
        return QByteArrayView(reinterpret_cast<const char *>(p), taille);
    }

private:
    struct Liberer {
        void operator()(char *p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<char[], Liberer>> blocs_;
    qsizetype utilises_ = 0; // bytes used in the last block
    qsizetype capacite_ = 0; // size of the last block
};

// A list of records as the rest of the program sees it: positions, sizes and texts as
// in a list of strings, but each record is one 64-bit place in shared blocks of UTF-8.
// A copy shares both the places (until either side changes) and the blocks (for good:
// they only grow). Passes over every record read octets(); at() decodes one record.
// Empty entries at the end take no place, so that a list and the same list followed by
// an empty entry share their places.
class ListeFiches {
public:
    ListeFiches();

    qsizetype size() const { return places_.size() + vides_; }
    bool isEmpty() const { return size() == 0; }
    quint64 place(qsizetype i) const { return i < places_.size() ? places_.at(i) : kVide; }
    // The record's UTF-8 bytes; empty for an empty entry.
    QByteArrayView octets(qsizetype i) const {
        const quint64 p = place(i);
        return p == kVide ? QByteArrayView() : blocs_->lire(p);
    }
    QString at(qsizetype i) const;
    QString operator[](qsizetype i) const { return at(i); }
    QString last() const { return at(size() - 1); }
    QStringList toList() const;

    void append(QByteArrayView utf8) { ajouterPlace(blocs_->ecrire(utf8)); }
    void append(const QString &fiche) { append(QByteArrayView(fiche.toUtf8())); }
    // Appends record i of another list: by its place when both lists share their blocks,
    // which an empty list does from then on; by its bytes otherwise.
    void reprendre(const ListeFiches &autre, qsizetype i);
    // An empty list over the same blocks, for reprendre().
    ListeFiches vueVide() const;
    // True when both entries are the same record, written once (cheap) or twice.
    bool egales(qsizetype i, const ListeFiches &autre, qsizetype j) const;

    void removeAt(qsizetype i);
    // Cuts the list, or lengthens it with empty entries.
    void resize(qsizetype n);
    void reserve(qsizetype n) { places_.reserve(n); }
    // Drops the records and, when no other list holds them, their blocks.
    void clear();

    // For range-for over decoded records.
    class const_iterator {
    public:
        const_iterator(const ListeFiches *liste, qsizetype i) : liste_(liste), i_(i) {}
        QString operator*() const { return liste_->at(i_); }
        const_iterator &operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const const_iterator &autre) const { return i_ != autre.i_; }

    private:
        const ListeFiches *liste_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The places whole, for passes that keep or drop entries in one go; empty entries at
    // the end are not among them.
    const QVector<quint64> &places() const { return places_; }
    // Replaces the entries by these places over the same blocks, then `vides` empty ones.
    void remplacer(QVector<quint64> places, qsizetype vides = 0) {
        places_ = std::move(places);
        vides_ = vides;
    }
    static constexpr quint64 kVide = ~quint64(0);

private:
    void ajouterPlace(quint64 place);

    std::shared_ptr<BlocsFiches> blocs_;
    QVector<quint64> places_;
    qsizetype vides_ = 0; // empty entries after the places
};

// The decoder of records: stateless, so that a bad sequence at the end of one record
// never spills into the next, and keeping a leading U+FEFF, which a record given as text
// may hold.
inline QStringDecoder DecodeurUtf8() {
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                      QStringConverter::Flag::ConvertInitialBom);
}

// Decodes records one after another into one buffer, as ListeFiches::at() does: no
// allocation per record once the buffer has grown to the longest one. The view stays
// valid until the next call.
class DecodeurFiche {
public:
    QStringView decoder(QByteArrayView utf8) {
        if (tampon_.size() < utf8.size())
            tampon_.resize(utf8.size());
        QChar *debut = tampon_.data();
        const QChar *fin = decodeur_.appendToBuffer(debut, utf8);
        return QStringView(debut, fin - debut);
    }

private:
    QString tampon_;
    QStringDecoder decodeur_ = DecodeurUtf8();
};
