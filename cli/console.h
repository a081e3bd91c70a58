#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Contexte;

// What a command of cartulane-cli writes and how it ends: rows on stdout (UTF-8, fields
// separated by tabs), refusals and failures on stderr as "title: text", and a context
// for the core's long loops that shows progress on stderr only when stderr is a terminal.
class Console {
public:
    Console();
    ~Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    // One line on stdout; the fields of a row are joined with tabs.
    void ligne(const QString &texte);
    void ligne(const QStringList &champs);
    // Bytes on stdout, unchanged. False when they could not be written.
    bool octets(QByteArrayView donnees);
    // Flushes stdout; false when something written there was lost (a full disk...).
    bool sortieComplete();

    // A refusal or failure on stderr, "title: text", each line break of the text on a
    // new line. Returns the exit status of a failed command (1).
    int echec(const QString &titre, const QString &texte);
    // The same layout for a warning; the command goes on and may still succeed.
    void avertissement(const QString &titre, const QString &texte);
    // Bad usage: the message on one line of stderr, then where to find the help.
    // Returns the exit status 2.
    int mauvaisUsage(const QString &message);

    // Regional settings of the environment (LC_ALL, LC_NUMERIC, LANG...).
    QLocale locale() const { return QLocale::system(); }

    // The context for the core's loops; it never cancels.
    Contexte &contexte();
    // Work run at each yield of the core's loops, on their thread, while they change the
    // catalogue; an empty function removes it.
    void definirTacheCession(std::function<void()> tache);
    // The last status line the core reported ("Terminé ..." after a complete add).
    QString dernierStatut() const;

private:
    class ContexteConsole;
    void ecrireErreur(const QString &texte);

    std::unique_ptr<ContexteConsole> contexte_;
};
