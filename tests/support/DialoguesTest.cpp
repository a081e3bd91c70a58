/*
 * Test double for the program's dialogs: each call first records what was asked in a public list.
 * It then answers from the front of the matching queue, with a default (or an empty string, read
 * as cancelled) once that queue is empty; URL requests answer urlReussit instead.
 */
#include "support/DialoguesTest.h"

int DialoguesTest::message(QWidget *, const QString &titre, const QString &texte, Icone icone,
                           Boutons boutons) {
    messages.append({titre, texte, icone, boutons});
    if (!reponses.isEmpty())
        return reponses.takeFirst();
    // With no scripted answer, an Ok-only box gets RepOk and any other set of buttons gets RepNon,
    // so questions are declined.
    return boutons == Ok ? RepOk : RepNon;
}

QString DialoguesTest::ouvrirFichier(QWidget *, const QString &titre, const QString &filtre) {
    titresFichiers.append(titre);
    filtresFichiers.append(filtre);
    return fichiersOuverts.isEmpty() ? QString() : fichiersOuverts.takeFirst();
}

QString DialoguesTest::enregistrerFichier(QWidget *, const QString &titre, const QString &filtre,
                                          const QString &extension) {
    titresFichiers.append(titre);
    filtresFichiers.append(filtre);
    extensionsFichiers.append(extension);
    return fichiersEnregistres.isEmpty() ? QString() : fichiersEnregistres.takeFirst();
}

QString DialoguesTest::choisirDossier(QWidget *, const QString &titre, const QString &) {
    titresFichiers.append(titre);
    return dossiers.isEmpty() ? QString() : dossiers.takeFirst();
}

bool DialoguesTest::ouvrirUrl(const QUrl &url) {
    urls.append(url);
    return urlReussit;
}
