#pragma once

#include <QObject>
#include <QString>

class General;
class QWidget;

// "Exporter…" of the Fichier menu and "Propriétés de la source" of the tree's context
// menu: the catalogue taken to other programs, and a source at a glance. Both run in the
// busy state, where Cancel stops them.
class CommandesDonnees : public QObject {
    Q_OBJECT
public:
    CommandesDonnees(General &general, QWidget *fenetre, QObject *parent = nullptr);

    // Exports the whole catalogue, or the source of the folder whose key is cleSelection
    // (empty: none selected) when the user asks for that source only. The format follows
    // the extension of the file chosen in the Save dialog.
    void Exporter(const QString &cleSelection);
    // Shows what the source of the folder with this key holds.
    void ProprietesSource(const QString &cle);

private:
    General &general_;
    QWidget *fenetre_;
};
