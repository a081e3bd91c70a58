#pragma once

#include <QSaveFile>

// Puts a QSaveFile's new content in place only when every byte reached the disk. Qt 6.4's
// commit() puts the file in place even when the flush of its buffer failed (a full disk),
// which would replace a whole file by a cut one: the flush is checked first.
inline bool ValiderFichier(QSaveFile &fichier) {
    if (!fichier.flush() || fichier.error() != QFileDevice::NoError) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}
