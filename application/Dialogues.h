#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Every message box, question, file dialog and desktop hand-off of the program goes
// through this interface, so that tests can answer them and check what was asked.
class Dialogues {
public:
    enum Icone { AucuneIcone, Information, Erreur, Exclamation, Question };
    enum Boutons { Ok, OuiNon, OuiNonAnnuler };
    // Answer codes of a question box.
    enum Reponse { RepOk = 1, RepAnnuler = 2, RepOui = 6, RepNon = 7 };

    virtual ~Dialogues() = default;

    // Modal message box; lines of the text are separated by "\n". Returns a Reponse.
    virtual int message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                        Boutons boutons = Ok) = 0;
    // Open dialog for an existing file; empty when cancelled.
    virtual QString ouvrirFichier(QWidget *parent, const QString &titre, const QString &filtre) = 0;
    // Save As dialog that asks before replacing a file; empty when cancelled. A name typed
    // without any extension gets "." + extension, unless extension is empty.
    virtual QString enregistrerFichier(QWidget *parent, const QString &titre, const QString &filtre,
                                       const QString &extension) = 0;
    // Folder browser; empty when cancelled.
    virtual QString choisirDossier(QWidget *parent, const QString &titre,
                                   const QString &depart) = 0;
    // Opens a page, a mail address or a folder through the desktop; false on failure.
    virtual bool ouvrirUrl(const QUrl &url) = 0;
};

// The real dialogs of the desktop.
class DialoguesQt : public Dialogues {
public:
    int message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                Boutons boutons = Ok) override;
    QString ouvrirFichier(QWidget *parent, const QString &titre, const QString &filtre) override;
    QString enregistrerFichier(QWidget *parent, const QString &titre, const QString &filtre,
                               const QString &extension) override;
    QString choisirDossier(QWidget *parent, const QString &titre, const QString &depart) override;
    bool ouvrirUrl(const QUrl &url) override;
};
