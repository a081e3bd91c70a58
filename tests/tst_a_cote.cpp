#include "catalogue/a_cote.h"
#include "catalogue/contexte.h"

#include <QThread>
#include <QtTest>
#include <atomic>

namespace {

// Records what reaches it, and on which thread, in order.
class Journal : public Contexte {
public:
    QStringList recus;
    int cessions = 0;
    std::atomic<int> cessionsVues{0};
    bool horsDuFil = false;

    void statut(const QString &texte) override { noter(QStringLiteral("statut ") + texte); }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        noter(QStringLiteral("plage %1-%2").arg(minimum).arg(maximum));
    }
    void progression(qint64 valeur) override { noter(QStringLiteral("valeur %1").arg(valeur)); }
    void resume(const QString &texte) override { noter(QStringLiteral("resume ") + texte); }

protected:
    void traiterEvenements() override {
        ++cessions;
        cessionsVues = cessions;
        horsDuFil = horsDuFil || QThread::currentThread() != thread_;
    }

private:
    void noter(const QString &texte) {
        horsDuFil = horsDuFil || QThread::currentThread() != thread_;
        recus.append(texte);
    }
    QThread *const thread_ = QThread::currentThread();
};

} // namespace

class TestACote : public QObject {
    Q_OBJECT
private slots:
    // Work held up (as by a slow disk) does not hold up the caller: it goes on letting its
    // events run, and gets the reports in their order, on its own thread.
    void lAppelantTourneEtRecoitTout() {
        Journal journal;
        QThread *const appelant = QThread::currentThread();
        bool surUnAutreFil = false;
        bool actif = false;
        ExecuterACote(journal, [&](Contexte &aCote) {
            surUnAutreFil = QThread::currentThread() != appelant;
            aCote.statut(QStringLiteral("Enregistrement des fichiers"));
            aCote.progressionPlage(0, 10);
            for (int i = 1; i <= 10; ++i)
                aCote.progression(i);
            while (journal.cessionsVues < 5)
                QThread::msleep(1);
            aCote.statut(QStringLiteral("Compression de la liste"));
            aCote.resume(QStringLiteral("fin"));
            actif = aCote.TraitementActif;
        });
        QVERIFY(surUnAutreFil);
        QVERIFY(actif);
        QVERIFY(journal.cessions >= 5);
        QVERIFY(!journal.horsDuFil);
        QStringList attendu{"statut Enregistrement des fichiers", "plage 0-10"};
        for (int i = 1; i <= 10; ++i)
            attendu.append(QStringLiteral("valeur %1").arg(i));
        attendu << "statut Compression de la liste"
                << "resume fin";
        QCOMPARE(journal.recus, attendu);
    }

    // Work that ends at once still lets the caller's events run once.
    void uneCessionAuMoins() {
        Journal journal;
        ExecuterACote(journal, [](Contexte &) {});
        QVERIFY(journal.cessions >= 1);
    }
};

QTEST_GUILESS_MAIN(TestACote)
#include "tst_a_cote.moc"
