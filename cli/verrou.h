#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class Console;

// Keeps a second cartulane-cli from changing a catalogue while one is changing it: held
// from the read to the end of the save, so that no writer overwrites another's work.
// Readers take no lock. The lock is a file beside the catalogue; when its folder cannot
// be written, one in the user's runtime folder, named after the catalogue's canonical
// path. A lock left by a program that died is taken over.
class VerrouCatalogue {
public:
    explicit VerrouCatalogue(const QString &fichier) : fichier_(fichier) {}

    // Waits a few seconds for another writer to finish. False, with the failure reported
    // through the console, when it does not. A catalogue in a folder that does not exist
    // needs no lock: its save fails.
    bool prendre(Console &console);

private:
    bool essayer(const QString &chemin);

    const QString fichier_;
    std::unique_ptr<QLockFile> verrou_;
};
