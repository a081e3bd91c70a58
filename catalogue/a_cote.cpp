/*
 * Runs work on another thread and relays its reports to the caller. ContexteRelais turns each
 * status or progress call into a closure queued under a mutex. ExecuterACote starts the work with
 * the relay, then replays the queue into the caller's context and yields every 5 ms until the work
 * ends.
 */
#include "catalogue/a_cote.h"

#include "catalogue/contexte.h"

#include <chrono>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Keeps what the work reports until the calling thread passes it on.
class ContexteRelais : public Contexte {
public:
    ContexteRelais() { TraitementActif = true; }

    void statut(const QString &texte) override {
        garder([texte](Contexte &c) { c.statut(texte); });
    }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        garder([minimum, maximum](Contexte &c) { c.progressionPlage(minimum, maximum); });
    }
    void progression(qint64 valeur) override {
        garder([valeur](Contexte &c) { c.progression(valeur); });
    }
    void resume(const QString &texte) override {
        garder([texte](Contexte &c) { c.resume(texte); });
    }

    void passer(Contexte &cible) {
        std::vector<std::function<void(Contexte &)>> recus;
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            // Swapping out under the lock and replaying outside it keeps the worker from waiting
            // while the caller's context handles each report; arrival order is kept.
            recus.swap(enAttente_);
        }
        for (const auto &recu : recus)
            recu(cible);
    }

private:
    void garder(std::function<void(Contexte &)> appel) {
        const std::lock_guard<std::mutex> verrou(mutex_);
        enAttente_.push_back(std::move(appel));
    }

    std::mutex mutex_;
    std::vector<std::function<void(Contexte &)>> enAttente_;
};

} // namespace

void ExecuterACote(Contexte &contexte, const std::function<void(Contexte &)> &travail) {
    // The work reports as often as the caller would: its slices are the caller's.
    ContexteRelais relais;
    relais.definirDureeTranche(contexte.dureeTranche());
    auto fin = std::async(std::launch::async, [&travail, &relais] { travail(relais); });
    do {
        relais.passer(contexte);
        contexte.ceder();
    } while (fin.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready);
    // A last pass catches reports made after the loop's final drain.
    relais.passer(contexte);
    // Rethrows any exception the work threw.
    fin.get();
}
