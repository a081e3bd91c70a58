#pragma once

#include "catalogue/container.h"

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <zlib.h>

// The longest text a container can carry: L is a 32-bit signed length.
constexpr qint64 kLongueurConteneurMax = std::numeric_limits<qint32>::max();

// The level catalogue files are packed at, as compress2 at 9.
constexpr int kNiveauCatalogue = Z_BEST_COMPRESSION;

// The 4 bytes L in front of a container's stream (little-endian).
QByteArray EnteteLongueur(qint64 longueur);

// One zlib stream packed on several threads, as parallel gzip tools do. The input is cut
// into blocks; each is deflated on its own, primed with the 32 KiB before it as its
// dictionary and ended by a sync flush (the last one by the end of the stream); the blocks
// follow one zlib header and end with the Adler-32 of the whole, combined from theirs. Any
// inflater reads it as one stream. Its bytes depend only on the input, the level and the
// block size, never on the number of threads or on how the input is handed over; an input
// of one block or less gives compress2's bytes.
class Deflateur {
public:
    static constexpr qsizetype kTailleBloc = 256 * 1024;

    // travailleurs: the threads that deflate; 0 for one per core. enVol: the blocks handed to
    // the threads and not yet to the receiver, at most; 0 for enough that a thread never idles
    // behind a slow head block. Fewer keep less text in memory when the input comes no faster
    // than the threads pack it.
    explicit Deflateur(int niveau, int travailleurs = 0, qsizetype tailleBloc = kTailleBloc,
                       std::size_t enVol = 0);
    ~Deflateur();
    Deflateur(const Deflateur &) = delete;
    Deflateur &operator=(const Deflateur &) = delete;

    // zlib's code: Z_OK while the stream is sound, else the code that stopped it (an
    // unknown level gives Z_STREAM_ERROR from the start).
    int code() const { return code_; }

    // Called every few milliseconds while the caller waits for the threads (a window lets
    // its events run there).
    void definirAttente(std::function<void()> attente) { attente_ = std::move(attente); }
    // Input bytes whose packed bytes went to the receiver.
    qint64 entreeLivree() const { return livree_; }

    // Takes one piece of input and hands the packed bytes ready so far to the receiver, in
    // order. Waits only when several blocks are already waiting for the threads. False,
    // and the stream is spoilt, on a zlib error or when the receiver refuses.
    bool ajouter(QByteArrayView entree, const PuitsOctets &puits);
    // Ends the stream: waits for every block, hands the rest to the receiver. False as
    // above.
    bool terminer(const PuitsOctets &puits);

private:
    struct Bloc;

    void soumettre(bool dernier, const PuitsOctets &puits);
    bool livrer(const PuitsOctets &puits, bool attendre);
    void travailler();

    const int niveau_;
    const qsizetype tailleBloc_;
    int code_ = Z_OK;
    std::function<void()> attente_;
    QByteArray courant_;
    QByteArray fenetre_; // the last 32 KiB handed to the threads
    bool enteteEcrit_ = false;
    bool termine_ = false;
    uLong adler_ = 1;
    qint64 livree_ = 0;
    std::size_t limite_ = 1;

    std::mutex mutex_;
    std::condition_variable travail_;
    std::condition_variable fait_;
    std::deque<std::shared_ptr<Bloc>> aFaire_;
    std::deque<std::shared_ptr<Bloc>> enVol_; // in input order, until handed over
    bool arret_ = false;
    std::vector<std::thread> fils_;
};
