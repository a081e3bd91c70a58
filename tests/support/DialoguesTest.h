#pragma once

#include "application/Dialogues.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// Answers the program's dialogs from queues and records what was asked.
class DialoguesTest : public Dialogues {
public:
    struct Message {
        QString titre;
        QString texte;
        Icone icone;
        Boutons boutons;
    };

    QList<Message> messages;     // every message box shown, in order
    QList<int> reponses;         // answers to give, in order; RepOk / RepNon by default
    QStringList fichiersOuverts; // answers of the Open dialog ("" = cancelled)
    QStringList fichiersEnregistres;
    QStringList dossiers;
    QList<QUrl> urls; // every URL handed to the desktop
    bool urlReussit = true;
    QStringList titresFichiers; // titles of the file dialogs shown
    QStringList filtresFichiers;
    QStringList extensionsFichiers; // default extensions asked of the Save As dialog

    int message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                Boutons boutons = Ok) override;
    QString ouvrirFichier(QWidget *parent, const QString &titre, const QString &filtre) override;
    QString enregistrerFichier(QWidget *parent, const QString &titre, const QString &filtre,
                               const QString &extension) override;
    QString choisirDossier(QWidget *parent, const QString &titre, const QString &depart) override;
    bool ouvrirUrl(const QUrl &url) override;
};
