#include "catalogue/deflateur.h"

#include "catalogue/adler32.h"

#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <chrono>

namespace {

constexpr qsizetype kFenetre = 32 * 1024;
constexpr qsizetype kPieceSortie = 64 * 1024;
constexpr std::chrono::milliseconds kPasAttente(10);

// deflate's raw streams, as compress2 makes them inside its zlib wrapper.
constexpr int kBitsFenetreBrute = -15;
constexpr int kNiveauMemoire = 8;

// The two bytes zlib puts before a stream at this level (deflate, 32 KiB window).
QByteArray EnteteZlib(int niveau) {
    if (niveau == Z_DEFAULT_COMPRESSION)
        niveau = 6;
    const unsigned drapeauNiveau = niveau < 2 ? 0 : niveau < 6 ? 1 : niveau == 6 ? 2 : 3;
    unsigned entete = (Z_DEFLATED + (7 << 4)) << 8 | drapeauNiveau << 6;
    entete += 31 - entete % 31;
    QByteArray octets(2, Qt::Uninitialized);
    qToBigEndian(quint16(entete), octets.data());
    return octets;
}

} // namespace

QByteArray EnteteLongueur(qint64 longueur) {
    QByteArray octets(4, Qt::Uninitialized);
    qToLittleEndian(qint32(longueur), octets.data());
    return octets;
}

struct Deflateur::Bloc {
    QByteArray texte; // freed once packed
    qsizetype taille = 0;
    QByteArray dictionnaire;
    bool dernier = false;
    // Filled by a thread.
    bool fait = false;
    bool ok = false;
    uLong adler = 1;
    QByteArray paquet;
};

Deflateur::Deflateur(int niveau, int travailleurs, qsizetype tailleBloc, std::size_t enVol)
    : niveau_(niveau), tailleBloc_(std::max<qsizetype>(1, tailleBloc)) {
    z_stream essai{};
    code_ = deflateInit2(&essai, niveau, Z_DEFLATED, kBitsFenetreBrute, kNiveauMemoire,
                         Z_DEFAULT_STRATEGY);
    if (code_ != Z_OK)
        return;
    deflateEnd(&essai);
    if (travailleurs <= 0)
        travailleurs = std::max(1, QThread::idealThreadCount());
    // Enough blocks in flight that a thread never idles behind a slow head block (parallel
    // gzip tools allow as many): a few megabytes.
    limite_ = enVol > 0 ? enVol : 8 * std::size_t(travailleurs) + 2;
    courant_.reserve(tailleBloc_);
    for (int i = 0; i < travailleurs; ++i)
        fils_.emplace_back([this] { travailler(); });
}

Deflateur::~Deflateur() {
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        arret_ = true;
    }
    travail_.notify_all();
    for (std::thread &fil : fils_)
        fil.join();
}

bool Deflateur::ajouter(QByteArrayView entree, const PuitsOctets &puits) {
    if (code_ != Z_OK || termine_)
        return false;
    while (!entree.isEmpty()) {
        if (courant_.size() == tailleBloc_) {
            // Sent only once more input shows it is not the last one.
            soumettre(false, puits);
            if (code_ != Z_OK)
                return false;
        }
        const qsizetype n = std::min(entree.size(), tailleBloc_ - courant_.size());
        courant_.append(entree.first(n));
        entree = entree.sliced(n);
    }
    return livrer(puits, false);
}

bool Deflateur::terminer(const PuitsOctets &puits) {
    if (code_ != Z_OK || termine_)
        return false;
    soumettre(true, puits);
    termine_ = true;
    if (!livrer(puits, true))
        return false;
    QByteArray fin(4, Qt::Uninitialized);
    qToBigEndian(quint32(adler_), fin.data());
    if (!puits(fin)) {
        code_ = Z_ERRNO;
        return false;
    }
    return true;
}

void Deflateur::soumettre(bool dernier, const PuitsOctets &puits) {
    auto bloc = std::make_shared<Bloc>();
    bloc->texte = std::move(courant_);
    bloc->taille = bloc->texte.size();
    bloc->dictionnaire = fenetre_;
    bloc->dernier = dernier;
    fenetre_.append(bloc->texte);
    if (fenetre_.size() > kFenetre)
        fenetre_ = fenetre_.right(kFenetre);
    courant_ = QByteArray();
    if (!dernier)
        courant_.reserve(tailleBloc_);
    // Room for this block first, so that the text waiting in memory stays bounded.
    for (;;) {
        std::unique_lock<std::mutex> verrou(mutex_);
        if (enVol_.size() < limite_)
            break;
        verrou.unlock();
        if (!livrer(puits, true))
            return;
    }
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        aFaire_.push_back(bloc);
        enVol_.push_back(bloc);
    }
    travail_.notify_one();
}

// Hands over the blocks done at the head of the line; with attendre, waits for the head
// block first (all of them once the input ended).
bool Deflateur::livrer(const PuitsOctets &puits, bool attendre) {
    bool attendu = false;
    for (;;) {
        std::unique_lock<std::mutex> verrou(mutex_);
        if (enVol_.empty())
            return code_ == Z_OK;
        if (!enVol_.front()->fait) {
            if (!attendre || (attendu && !termine_))
                return code_ == Z_OK;
            if (!fait_.wait_for(verrou, kPasAttente, [this] { return enVol_.front()->fait; })) {
                verrou.unlock();
                if (attente_)
                    attente_();
                continue;
            }
        }
        const std::shared_ptr<Bloc> bloc = enVol_.front();
        enVol_.pop_front();
        verrou.unlock();
        attendu = true;
        if (!bloc->ok) {
            code_ = Z_STREAM_ERROR;
            return false;
        }
        const bool premier = !enteteEcrit_;
        if (premier && !puits(EnteteZlib(niveau_))) {
            code_ = Z_ERRNO;
            return false;
        }
        enteteEcrit_ = true;
        adler_ = premier ? bloc->adler : adler32_combine(adler_, bloc->adler, bloc->taille);
        livree_ += bloc->taille;
        if (!puits(bloc->paquet)) {
            code_ = Z_ERRNO;
            return false;
        }
    }
}

void Deflateur::travailler() {
    z_stream z{};
    const bool pret = deflateInit2(&z, niveau_, Z_DEFLATED, kBitsFenetreBrute, kNiveauMemoire,
                                   Z_DEFAULT_STRATEGY) == Z_OK;
    // Room for the worst case, kept from block to block: a block's packed bytes are then
    // copied at their size, often a tenth of it, while they wait for their turn.
    QByteArray sortie;
    for (;;) {
        std::unique_lock<std::mutex> verrou(mutex_);
        travail_.wait(verrou, [this] { return arret_ || !aFaire_.empty(); });
        if (arret_)
            break;
        const std::shared_ptr<Bloc> bloc = aFaire_.front();
        aFaire_.pop_front();
        verrou.unlock();

        bool ok = pret && deflateReset(&z) == Z_OK;
        if (ok && !bloc->dictionnaire.isEmpty())
            ok = deflateSetDictionary(
                     &z, reinterpret_cast<const Bytef *>(bloc->dictionnaire.constData()),
                     uInt(bloc->dictionnaire.size())) == Z_OK;
        QByteArray paquet;
        if (ok) {
            const int vidage = bloc->dernier ? Z_FINISH : Z_SYNC_FLUSH;
            sortie.resize(
                std::max(sortie.size(), qsizetype(deflateBound(&z, uLong(bloc->taille))) + 16));
            z.next_in = reinterpret_cast<Bytef *>(bloc->texte.data());
            z.avail_in = uInt(bloc->taille);
            qsizetype produit = 0;
            for (;;) {
                if (produit == sortie.size())
                    sortie.resize(sortie.size() + kPieceSortie);
                z.next_out = reinterpret_cast<Bytef *>(sortie.data() + produit);
                z.avail_out = uInt(sortie.size() - produit);
                const int r = deflate(&z, vidage);
                produit = sortie.size() - qsizetype(z.avail_out);
                if (r == Z_STREAM_ERROR) {
                    ok = false;
                    break;
                }
                // A sync flush is complete once deflate left room; the last block once the
                // stream ended.
                if (vidage == Z_FINISH ? r == Z_STREAM_END : z.avail_out != 0)
                    break;
            }
            paquet = QByteArray(sortie.constData(), produit);
        }
        const uLong adler = Adler32(1, bloc->texte.constData(), bloc->taille);
        verrou.lock();
        bloc->texte = QByteArray();
        bloc->paquet = std::move(paquet);
        bloc->adler = adler;
        bloc->ok = ok;
        bloc->fait = true;
        verrou.unlock();
        fait_.notify_all();
    }
    if (pret)
        deflateEnd(&z);
}
