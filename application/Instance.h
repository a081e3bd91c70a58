#pragma once

#include <QLockFile>
#include <QString>

class Dialogues;

// One running copy per settings folder: a lock file there, held for the whole run. A copy
// that crashed leaves the file behind; the next copy finds its process gone and takes
// the lock over.
class VerrouInstance {
public:
    explicit VerrouInstance(const QString &dossierParametres);

    // False only when another running copy holds the lock. When the lock cannot be taken
    // for another reason (a folder that cannot be written), the copy runs unlocked rather
    // than not at all.
    bool acquerir();
    bool estAcquis() const { return verrou_.isLocked(); }

private:
    QLockFile verrou_;
};

// Takes the lock; when another copy holds it, shows the refusal through the dialogs and
// returns false: the caller then ends the program before reading or writing anything.
bool LancementAutorise(VerrouInstance &verrou, Dialogues &dialogues);
