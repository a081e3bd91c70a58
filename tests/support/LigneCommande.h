#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a run of cartulane-cli gave back.
struct SortieCli {
    int code = -1; // -1 when the tool did not end normally
    QByteArray sortie;
    QByteArray erreurs;
    QString texte() const { return QString::fromUtf8(sortie); }
    QString erreur() const { return QString::fromUtf8(erreurs); }
    // The output's lines, without the empty one after the last line end.
    QStringList lignes() const;
};

// Runs cartulane-cli with these arguments, under these regional settings and the Paris
// time zone, in the given folder (the current one when empty).
SortieCli LancerCli(const QStringList &arguments,
                    const QString &locale = QStringLiteral("fr_FR.UTF-8"),
                    const QString &dossier = QString());
