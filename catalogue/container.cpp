#include "catalogue/container.h"

#include "catalogue/a_cote.h"
#include "catalogue/adler32.h"
#include "catalogue/contexte.h"
#include "catalogue/deflateur.h"
#include "catalogue/fichier_sur.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <zlib.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qsizetype kPieceEntree = 256 * 1024;
constexpr qsizetype kPieceSortie = 1024 * 1024;

// The buffer a reader of the container sizes from L: L + L/100 + 12, computed in double
// and rounded to the nearest integer, ties to even (1,000 gives 1,022).
qint64 TailleTampon(qint64 longueur) {
    return qint64(std::nearbyint(double(longueur) + double(longueur) * 0.01 + 12.0));
}

// One zlib stream unpacked piece by piece into a receiver, with uncompress's limits and
// result codes. zlib reads the header and the trailer; the checksum of the text is computed
// here, several times faster, and compared with the trailer as zlib would.
class Inflateur {
public:
    explicit Inflateur(qint64 limite) : restant_(limite), sortie_(kPieceSortie, Qt::Uninitialized) {
        code_ = inflateInit(&z_);
        initialise_ = code_ == Z_OK;
        if (initialise_)
            code_ = inflateValidate(&z_, 0);
    }
    ~Inflateur() {
        if (initialise_)
            inflateEnd(&z_);
    }
    Inflateur(const Inflateur &) = delete;
    Inflateur &operator=(const Inflateur &) = delete;

    // False once the stream is done: ended, damaged, over the limit or refused by the
    // receiver.
    bool enCours() const { return code_ == Z_OK && !refuse_; }
    bool refuse() const { return refuse_; }

    // Unpacks one piece of input, handing every piece of output to the receiver.
    void ajouter(const char *entree, qsizetype taille, const PuitsOctets &puits) {
        z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entree));
        z_.avail_in = uInt(taille);
        const QByteArrayView piece(entree, taille);
        while (enCours()) {
            // One byte past the limit shows a stream longer than the buffer.
            const qint64 place = std::min<qint64>(kPieceSortie, restant_ + 1);
            z_.next_out = reinterpret_cast<Bytef *>(sortie_.data());
            z_.avail_out = uInt(place);
            const int r = inflate(&z_, Z_NO_FLUSH);
            const qint64 produit = place - z_.avail_out;
            const qint64 garde = std::min(produit, restant_);
            restant_ -= garde;
            adler_ = Adler32(adler_, sortie_.constData(), produit);
            if (garde > 0 && !puits(QByteArrayView(sortie_.constData(), garde))) {
                refuse_ = true;
                return;
            }
            if (produit > garde) {
                code_ = Z_BUF_ERROR;
                return;
            }
            if (r == Z_STREAM_END) {
                code_ = ControleFinal(piece) == adler_ ? Z_STREAM_END : Z_DATA_ERROR;
                return;
            }
            if (r == Z_NEED_DICT) {
                code_ = Z_DATA_ERROR;
                return;
            }
            if (r != Z_OK && r != Z_BUF_ERROR) {
                code_ = r;
                return;
            }
            if (z_.avail_out != 0 || r == Z_BUF_ERROR)
                break; // wants more input
        }
        // The trailer may begin in this piece and end in the next.
        fin_ = fin_.append(piece.last(std::min<qsizetype>(3, piece.size()))).right(3);
    }

    // Result code once the input is exhausted: a stream without its end is damaged.
    int codeFinal() const {
        if (code_ == Z_STREAM_END)
            return Z_OK;
        return code_ == Z_OK ? Z_DATA_ERROR : code_;
    }

private:
    // The stream's Adler-32: its last four bytes, which zlib has just read. They end where
    // it stopped in this piece, and may begin in the pieces before.
    quint32 ControleFinal(QByteArrayView piece) const {
        const qsizetype lus = reinterpret_cast<const char *>(z_.next_in) - piece.data();
        QByteArray octets = fin_;
        octets = octets.append(piece.first(lus).last(std::min<qsizetype>(4, lus))).right(4);
        return octets.size() == 4 ? qFromBigEndian<quint32>(octets.constData()) : ~adler_;
    }

    z_stream z_{};
    bool initialise_ = false;
    quint32 adler_ = 1;
    QByteArray fin_; // the last bytes of the pieces before, up to three
    bool refuse_ = false;
    int code_ = Z_OK;
    qint64 restant_;
    QByteArray sortie_;
};

ResultatConteneur Decompresser(QFile &source, const PuitsOctets &puits) {
    ResultatConteneur resultat;
    if (source.size() == 0 || !source.seek(0))
        return resultat;
    const QByteArray entete = source.read(4);
    if (entete.isEmpty())
        return resultat;
    // A header cut short reads as if its missing bytes were zeros.
    char l[4] = {};
    std::copy(entete.cbegin(), entete.cend(), l);
    const qint64 longueur = qFromLittleEndian<qint32>(l);
    resultat.ok = true;
    if (longueur < 0) {
        resultat.code = Z_DATA_ERROR;
        return resultat;
    }
    Inflateur inflateur(TailleTampon(longueur));
    QByteArray entree(kPieceEntree, Qt::Uninitialized);
    while (inflateur.enCours()) {
        const qint64 lus = source.read(entree.data(), entree.size());
        if (lus < 0) {
            resultat.ok = false;
            break;
        }
        if (lus == 0)
            break;
        inflateur.ajouter(entree.constData(), lus, puits);
    }
    if (inflateur.refuse())
        resultat.ok = false;
    resultat.code = inflateur.codeFinal();
    return resultat;
}

// Puts the new file's bytes on disk in a thread while events run: the commit that follows
// syncs them again, but has little left to wait for.
void SynchroniserEnCedant(QSaveFile &sortie, Contexte &contexte) {
#ifdef Q_OS_UNIX
    if (!sortie.flush())
        return;
    const int fd = sortie.handle();
    ExecuterACote(contexte, [fd](Contexte &) { ::fdatasync(fd); });
#else
    Q_UNUSED(sortie)
    Q_UNUSED(contexte)
#endif
}

} // namespace

int CompresserOctets(QByteArray &octets, int niveau) {
    const qint64 s = TailleTampon(octets.size());
    QByteArray tampon(s + 1, '\0');
    uLongf longueur = uLongf(s);
    const int code = compress2(reinterpret_cast<Bytef *>(tampon.data()), &longueur,
                               reinterpret_cast<const Bytef *>(octets.constData()),
                               uLong(octets.size()), niveau);
    tampon.truncate(qsizetype(longueur));
    octets = tampon;
    return code;
}

int DecompresserOctets(QByteArray &octets, qint64 longueur) {
    if (longueur < 0)
        return Z_DATA_ERROR;
    QByteArray sortie;
    Inflateur inflateur(TailleTampon(longueur));
    inflateur.ajouter(octets.constData(), octets.size(), [&sortie](QByteArrayView piece) {
        sortie.append(piece);
        return true;
    });
    octets = sortie;
    return inflateur.codeFinal();
}

ResultatConteneur CompresserFichier(const QString &source, const QString &destination, int niveau,
                                    Contexte *contexte) {
    ResultatConteneur resultat;
    QFile entree;
    if (!OuvrirEnLecture(entree, source))
        return resultat;
    const qint64 n = entree.size();
    if (n <= 0 || n > kLongueurConteneurMax)
        return resultat;

    Deflateur deflateur(niveau);
    resultat.code = deflateur.code();
    if (resultat.code != Z_OK)
        return resultat;
    if (contexte) {
        contexte->progressionPlage(0, n);
        deflateur.definirAttente([contexte, &deflateur] {
            contexte->progression(deflateur.entreeLivree());
            contexte->ceder();
        });
    }
    QSaveFile sortie(destination);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(EnteteLongueur(n)) != 4)
        return resultat;
    const PuitsOctets ecrire = [&sortie](QByteArrayView piece) {
        return sortie.write(piece.data(), piece.size()) == piece.size();
    };
    QByteArray lu(kPieceEntree, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 lus = entree.read(lu.data(), lu.size());
        if (lus < 0 || total + lus > n)
            return resultat;
        total += lus;
        if (!deflateur.ajouter(QByteArrayView(lu.constData(), lus), ecrire))
            return resultat;
        if (lus == 0 || total == n)
            break;
    }
    if (!deflateur.terminer(ecrire))
        return resultat;
    if (contexte)
        SynchroniserEnCedant(sortie, *contexte);
    // A file that shrank while it was packed would not match its length.
    resultat.ok = total == n && ValiderFichier(sortie);
    return resultat;
}

ResultatConteneur DecompresserFlux(const QString &source, const PuitsOctets &puits) {
    QFile entree;
    if (!OuvrirEnLecture(entree, source))
        return {};
    return Decompresser(entree, puits);
}

ResultatConteneur DecompresserFlux(QFile &source, const PuitsOctets &puits) {
    return Decompresser(source, puits);
}

ResultatConteneur DecompresserVers(const QString &source, QIODevice &destination) {
    QFile entree;
    if (!OuvrirEnLecture(entree, source))
        return {};
    return Decompresser(entree, [&destination](QByteArrayView piece) {
        return destination.write(piece.data(), piece.size()) == piece.size();
    });
}

ResultatConteneur DecompresserFichier(const QString &source, const QString &destination) {
    QFile entree;
    if (!OuvrirEnLecture(entree, source))
        return {};
    QFile sortie(destination);
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    ResultatConteneur resultat = Decompresser(entree, [&sortie](QByteArrayView piece) {
        return sortie.write(piece.data(), piece.size()) == piece.size();
    });
    sortie.close();
    if (sortie.error() != QFileDevice::NoError)
        resultat.ok = false;
    return resultat;
}

bool OuvrirEnLecture(QFile &fichier, const QString &chemin) {
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO would wait for a writer), checked on the descriptor
    // itself so that nothing can take the path's place in between, then made blocking.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || drapeaux < 0 ||
        ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK) != 0 ||
        !fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    fichier.setFileName(chemin);
    return QFileInfo(chemin).isFile() && fichier.open(QIODevice::ReadOnly);
#endif
}
