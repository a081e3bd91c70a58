/*
 * Gives General its window context. Long loops report status and progress through General's
 * signals, yield to the event loop between slices, and keep the TraitementActif flag that Cancel
 * clears. The busy state and whether Cancel applies live in General, set by DebutTraitement and
 * reset by FinTraitement and Annuler.
 */
#include "application/General.h"

#include <QCoreApplication>

// Long loops run on the window's thread and let the event loop run between slices.
class General::ContexteFenetre : public Contexte {
public:
    explicit ContexteFenetre(General &general) : general_(general) {}
    void statut(const QString &texte) override { emit general_.statutChange(texte); }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        emit general_.progressionPlageChange(minimum, maximum);
    }
    void progression(qint64 valeur) override { emit general_.progressionChange(valeur); }
    void resume(const QString &texte) override { emit general_.resumeChange(texte); }
    void debutTraitement() override { general_.DebutTraitement(); }
    void finTraitement() override { general_.FinTraitement(); }

protected:
    // Handling all pending events lets clicks, Cancel included, be handled while a loop runs.
    void traiterEvenements() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

private:
    General &general_;
};

General::General(Dialogues &d, const QString &dossier, QObject *parent)
    : QObject(parent), dialogues(d), dossierParametres(dossier),
      contexte_(std::make_unique<ContexteFenetre>(*this)) {}

General::~General() = default;

Contexte &General::contexte() {
    return *contexte_;
}

bool General::traitementActif() const {
    return contexte_->TraitementActif;
}

void General::definirTraitementActif(bool actif) {
    contexte_->TraitementActif = actif;
}

void General::DebutTraitement(bool annulable) {
    annulable_ = annulable;
    emit etatOccupeChange(true);
}

void General::FinTraitement() {
    // Whatever operation ends, even one that could not be cancelled, the next one starts
    // cancellable unless it says otherwise.
    annulable_ = true;
    emit etatOccupeChange(false);
}

void General::Annuler() {
    if (!annulable_)
        return;
    // The flag is cleared before leaving the busy state, so a loop that checks it stops even
    // though the window already shows idle.
    contexte_->TraitementActif = false;
    FinTraitement();
}
