/*
 * Checks what the installation lays out beside the command-line tool against the tool's own help.
 * The roff manual and the bash completion script, both read from the source tree, must name every
 * command and option the tool's --help output lists. A second test runs the completion function in
 * a real bash, with bash-completion loaded, on typed lines inside a temporary folder and compares
 * the sorted offers. The tool path and the source folder come from the CARTULANE_CLI and
 * CARTULANE_SOURCE_DIR macros.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the program's standard output decoded as UTF-8. Standard error is not read, and a run
// not finished within 60 seconds yields an empty string.
QString Sortie(const QString &programme, const QStringList &args) {
    QProcess p;
    p.start(programme, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads a file under the source tree and returns an empty string when it cannot be opened, so the
// contains checks that follow then fail.
QString Source(const char *chemin) {
    QFile f(QStringLiteral(CARTULANE_SOURCE_DIR "/") + QLatin1String(chemin));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The commands of the tool and the options of each, as its help gives them.
QMap<QString, QStringList> CommandesEtOptions() {
    QMap<QString, QStringList> resultat;
    const QString aide = Sortie(QStringLiteral(CARTULANE_CLI), {QStringLiteral("--help")});
    // A command is a lowercase word at the start of a help line, indented by two spaces and
    // followed by a space; MultilineOption makes ^ match at each line.
    const QRegularExpression ligneCommande(QStringLiteral("^  ([a-z]+) "),
                                           QRegularExpression::MultilineOption);
    for (const auto &c : ligneCommande.globalMatch(aide)) {
        // Each command's own help is requested, and its options are the lines starting with two
        // spaces and a double-dash word.
        const QString aideCommande =
            Sortie(QStringLiteral(CARTULANE_CLI), {c.captured(1), QStringLiteral("--help")});
        QStringList options;
        const QRegularExpression ligneOption(QStringLiteral("^  (--[a-z-]+)"),
                                             QRegularExpression::MultilineOption);
        for (const auto &o : ligneOption.globalMatch(aideCommande))
            options.append(o.captured(1));
        resultat.insert(c.captured(1), options);
    }
    return resultat;
}

} // namespace

// What the installation lays out beside the programs.
class TestInstallation : public QObject {
    Q_OBJECT
private slots:
    // The manual and the completion know every command and option of the tool.
    void manuelEtCompletionComplets() {
        const QMap<QString, QStringList> commandes = CommandesEtOptions();
        // Requiring at least eight commands keeps help output that parses to nothing from making
        // the loop below pass vacuously; --lecteur under rechercher checks option parsing the same
        // way.
        QVERIFY(commandes.size() >= 8);
        QVERIFY(
            commandes.value(QStringLiteral("rechercher")).contains(QStringLiteral("--lecteur")));
        const QString manuel = Source("resources/linux/cartulane-cli.1");
        const QString completion = Source("resources/linux/cartulane-cli.bash");
        for (auto c = commandes.cbegin(); c != commandes.cend(); ++c) {
            // .B is the roff bold macro, so each command must appear in bold followed by a space.
            QVERIFY2(manuel.contains(QStringLiteral(".B ") + c.key() + QLatin1Char(' ')),
                     qPrintable(c.key()));
            QVERIFY2(
                completion.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c.key()))),
                qPrintable(c.key()));
            for (const QString &option : c.value()) {
                QString roff = option;
                // roff writes a literal hyphen as \-, so --lecteur is looked for as \-\-lecteur.
                roff.replace(QLatin1Char('-'), QStringLiteral("\\-"));
                QVERIFY2(manuel.contains(roff), qPrintable(c.key() + QLatin1Char(' ') + option));
                // The option must follow a case label "command)" on the same line, since . does
                // not match a newline, and be followed by a space or a quote; --help is exempt.
                QVERIFY2(completion.contains(QRegularExpression(
                             QStringLiteral("%1\\).*%2[ \"]")
                                 .arg(c.key(), QRegularExpression::escape(option)))) ||
                             option == QLatin1String("--help"),
                         qPrintable(c.key() + QLatin1Char(' ') + option));
            }
        }
    }

    // What the completion offers as the line is typed.
    void completion_data() {
        // Each row is a typed line and the offers expected, sorted and joined with spaces, and a
        // trailing space asks for a new word. In the temporary folder, a catalogue argument offers
        // a.ctn and the folder d but not b.txt, while convertir offers every file. A free value,
        // or anything after --, gets no offer.
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("commande") << "cartulane-cli re"
                                  << "rechercher";
        QTest::newRow("options globales") << "cartulane-cli --v"
                                          << "--version";
        QTest::newRow("options de la commande") << "cartulane-cli rechercher --l"
                                                << "--lecteur --les-deux";
        QTest::newRow("catalogue") << "cartulane-cli dossiers "
                                   << "a.ctn d";
        QTest::newRow("catalogue après une option") << "cartulane-cli doubles --nom x "
                                                    << "a.ctn d";
        QTest::newRow("valeur libre") << "cartulane-cli rechercher a.ctn --lecteur "
                                      << "";
        QTest::newRow("dossier à ajouter") << "cartulane-cli ajouter a.ctn Nom "
                                           << "d";
        QTest::newRow("fichier à convertir") << "cartulane-cli convertir "
                                             << "a.ctn b.txt d";
        QTest::newRow("après --") << "cartulane-cli rechercher a.ctn -- --"
                                  << "";
        QTest::newRow("aide") << "cartulane-cli aide do"
                              << "dossiers doubles";
    }
    void completion() {
        QFETCH(QString, ligne);
        QFETCH(QString, attendu);
        // The distribution's bash-completion helpers must exist at this path, otherwise the test
        // is skipped.
        const QString bashCompletion = QStringLiteral("/usr/share/bash-completion/bash_completion");
        if (!QFile::exists(bashCompletion))
            QSKIP("bash-completion is not installed");
        // A known folder d and files a.ctn and b.txt make the file and folder offers predictable.
        QTemporaryDir d;
        QVERIFY(QDir().mkpath(d.filePath(QStringLiteral("d"))));
        for (const char *f : {"a.ctn", "b.txt"})
            QVERIFY(QFile(d.filePath(QLatin1String(f))).open(QIODevice::WriteOnly));
        // The script mimics bash's completion call. COMP_LINE is the whole line and COMP_POINT its
        // end. COMP_WORDS is the line split on blanks, plus an empty last word when it ends in a
        // space, and COMP_CWORD is that last word's index. Then _cartulane_cli fills COMPREPLY,
        // which is printed one per line, sorted and joined.
        const QString script =
            QStringLiteral("source %1; source %2; COMP_LINE=\"$LIGNE\"; COMP_POINT=${#COMP_LINE};"
                           " read -ra COMP_WORDS <<<\"$LIGNE\";"
                           " [[ $LIGNE == *' ' ]] && COMP_WORDS+=('');"
                           " COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _cartulane_cli;"
                           " printf '%s\\n' \"${COMPREPLY[@]}\" | sort | paste -sd ' '")
                .arg(bashCompletion,
                     QStringLiteral(CARTULANE_SOURCE_DIR "/resources/linux/cartulane-cli.bash"));
        QProcess bash;
        bash.setWorkingDirectory(d.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The line travels in the LIGNE variable rather than in the script text, so its spaces and
        // dashes need no quoting.
        env.insert(QStringLiteral("LIGNE"), ligne);
        // LC_ALL=C fixes sort to byte order, so expected strings such as "--lecteur --les-deux" do
        // not depend on the locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        bash.setProcessEnvironment(env);
        // --norc keeps the user's bash start-up file out of the run.
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("--norc"), QStringLiteral("-c"), script});
        QVERIFY(bash.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).trimmed(), attendu);
    }
};

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
