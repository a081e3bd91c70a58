#pragma once

#include <QString>
#include <ctime>

// A time slice: used up once its length has passed since it began. Long loops yield by
// time slice rather than after each item. The clock is read every 16 steps only, and the
// coarse one, a few milliseconds fine, where the system has it: the precise clock of a
// virtual machine costs as much as several cheap steps. A length of 0 ends the slice at
// every step.
class Tranche {
public:
    explicit Tranche(qint64 ms = 15) : duree_(ms), debut_(Maintenant()) {}

    // Counts one step; true once the slice is used up.
    bool finie() const {
        if (duree_ > 0 && (++pas_ & 15) != 0)
            return false;
        return Maintenant() - debut_ >= duree_;
    }
    void recommencer() { debut_ = Maintenant(); }
    void definirDuree(qint64 ms) { duree_ = ms; }
    qint64 duree() const { return duree_; }

private:
    // Milliseconds of the monotonic clock.
    static qint64 Maintenant() {
#ifdef CLOCK_MONOTONIC_COARSE
        constexpr clockid_t kHorloge = CLOCK_MONOTONIC_COARSE;
#else
        constexpr clockid_t kHorloge = CLOCK_MONOTONIC;
#endif
        timespec t{};
        clock_gettime(kHorloge, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    qint64 duree_;
    qint64 debut_;
    mutable unsigned pas_ = 0;
};

// What a long loop of the core needs from whoever runs it: a way to let pending
// events run, the cancel flag, and places to report status and progress. The windows
// give it a Qt implementation, the command-line tool a console one, tests a plain one.
class Contexte {
public:
    virtual ~Contexte() = default;

    // Cleared by Cancel; every long loop tests it after each step and returns when false.
    bool TraitementActif = false;

    // Lets pending events run (the Cancel button among them), then restarts the time slice.
    void ceder();

    // Counts one step; true once the current time slice (about 15 ms) is used up: the
    // caller then reports its status and calls ceder().
    bool finTranche() const { return tranche_.finie(); }

    // Status line text.
    virtual void statut(const QString &texte) { Q_UNUSED(texte) }
    // Progress bar range and value.
    virtual void progressionPlage(qint64 minimum, qint64 maximum) {
        Q_UNUSED(minimum)
        Q_UNUSED(maximum)
    }
    virtual void progression(qint64 valeur) { Q_UNUSED(valeur) }
    // Caption of the catalogue summary (the frame around the tree and the list).
    virtual void resume(const QString &texte) { Q_UNUSED(texte) }
    // Enter and leave the busy state of the main window (DebutTraitement, FinTraitement).
    virtual void debutTraitement() {}
    virtual void finTraitement() {}

    // Length of a time slice in milliseconds; tests may set 0 to yield at every step.
    void definirDureeTranche(qint64 ms) { tranche_.definirDuree(ms); }
    qint64 dureeTranche() const { return tranche_.duree(); }

protected:
    // Runs the pending events; the plain context has none.
    virtual void traiterEvenements() {}

private:
    Tranche tranche_;
};
