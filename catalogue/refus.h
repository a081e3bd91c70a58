#pragma once

#include <QString>

// A message box that stops a command before it changes anything: its title and its text,
// lines separated by "\n". The checks of the core give one, or none when the command may go
// on; windows show it with the stop icon, cartulane-cli prints it and fails.
struct Refus {
    QString titre;
    QString texte;
};

// A command named a source that the catalogue does not hold.
inline Refus RefusSourceInconnue(const QString &nom) {
    return Refus{QStringLiteral("Cartulane - Source inconnue"),
                 QStringLiteral("Le catalogue ne contient aucune source nommée ") + nom +
                     QLatin1Char('.')};
}
