/*
 * Writes the command-line tool's output: rows and raw bytes go to stdout, and messages go to
 * stderr. A progress line on stderr is redrawn in place by ContexteConsole, using a carriage
 * return and the clear-to-end-of-line sequence, and only when stderr is a terminal. Every output
 * call first clears that line, so rows and messages never mix with it. Console owns the context,
 * hands it to the core, and sets through it the task run at each of the core's yields.
 */
#include "cli/console.h"

#include "catalogue/contexte.h"

#include <cstdio>
#include <unistd.h>

namespace {

// The result of fwrite is ignored here. sortieComplete later catches a failure through stdout's
// error flag.
void Ecrire(FILE *flux, const QByteArray &octets) {
    std::fwrite(octets.constData(), 1, size_t(octets.size()), flux);
}

// Message texts separate their lines with "\n" or "\r\n"; a terminal wants "\n".
QString LignesTerminal(QString texte) {
    texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CRLF pairs become LF first, then each lone CR does too: "a\r\nb\rc" gives "a\nb\nc".
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texte;
}

} // namespace

// Shows the status line, and the progress of loops over records, on one line of stderr
// that each report rewrites; nothing at all when stderr is a file or a pipe.
class Console::ContexteConsole : public Contexte {
public:
    ContexteConsole() : terminal_(::isatty(STDERR_FILENO) == 1) {}

    void statut(const QString &texte) override {
        statut_ = texte;
        afficher(texte);
    }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void progression(qint64 valeur) override {
        // The percentage uses integer division: with a range of 0 to 200, a value of 50 shows " 25
        // %". Nothing is shown for an empty range or at the minimum.
        if (maximum_ > minimum_ && valeur > minimum_)
            afficher(statut_ + QStringLiteral(" %1 %").arg((valeur - minimum_) * 100 /
                                                           (maximum_ - minimum_)));
    }

    // Clears the progress line before anything else is written to the terminal.
    void effacer() {
        if (!affiche_)
            return;
        // The carriage return goes back to the start of the line, and ESC [K clears it to the end.
        Ecrire(stderr, "\r\033[K");
        affiche_ = false;
    }

    const QString &dernierStatut() const { return statut_; }
    void definirTache(std::function<void()> tache) { tache_ = std::move(tache); }

protected:
    // The core calls this at its yields; it runs the task set by definirTacheCession, if there is
    // one.
    void traiterEvenements() override {
        if (tache_)
            tache_();
    }

private:
    void afficher(const QString &texte) {
        if (!terminal_)
            return;
        Ecrire(stderr, "\r\033[K" + texte.toUtf8());
        affiche_ = true;
    }

    const bool terminal_;
    bool affiche_ = false;
    QString statut_;
    qint64 minimum_ = 0;
    qint64 maximum_ = 0;
    std::function<void()> tache_;
};

Console::Console() : contexte_(std::make_unique<ContexteConsole>()) {}

// Clears the progress line and flushes stdout, so rows still buffered are written before the
// program exits.
Console::~Console() {
    contexte_->effacer();
    std::fflush(stdout);
}

void Console::ligne(const QString &texte) {
    contexte_->effacer();
    Ecrire(stdout, texte.toUtf8() + '\n');
}

void Console::ligne(const QStringList &champs) {
    ligne(champs.join(QLatin1Char('\t')));
}

bool Console::octets(QByteArrayView donnees) {
    contexte_->effacer();
    // Flushing after each chunk makes a write failure show in this chunk's return value, not
    // later.
    return std::fwrite(donnees.constData(), 1, size_t(donnees.size()), stdout) ==
               size_t(donnees.size()) &&
           std::fflush(stdout) == 0;
}

bool Console::sortieComplete() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void Console::ecrireErreur(const QString &texte) {
    contexte_->effacer();
    // stdout is flushed first, so rows already printed come before the message when both go to one
    // terminal.
    std::fflush(stdout);
    Ecrire(stderr, LignesTerminal(texte).toUtf8() + '\n');
}

int Console::echec(const QString &titre, const QString &texte) {
    ecrireErreur(titre + QLatin1String(": ") + texte);
    return 1;
}

void Console::avertissement(const QString &titre, const QString &texte) {
    ecrireErreur(titre + QLatin1String(": ") + texte);
}

int Console::mauvaisUsage(const QString &message) {
    ecrireErreur(message + QStringLiteral("\nEssayez « cartulane-cli --help »."));
    // Status 2 separates bad usage from a failure of the command itself (1).
    return 2;
}

Contexte &Console::contexte() {
    return *contexte_;
}

void Console::definirTacheCession(std::function<void()> tache) {
    contexte_->definirTache(std::move(tache));
}

QString Console::dernierStatut() const {
    return contexte_->dernierStatut();
}
