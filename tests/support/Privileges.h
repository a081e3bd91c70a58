#pragma once

#include <QString>
#include <functional>

// Root ignores file permissions: what an ordinary user meets is tested as the user "nobody"
// (uid 65534) when the tests run as root. Without root, nothing changes: the test already
// runs as an ordinary user.

// While one lives, the effective user is "nobody": enough for what opens or writes files,
// and the test's state stays in this process.
class SansDroitsAdministrateur {
public:
    SansDroitsAdministrateur();
    ~SansDroitsAdministrateur();
    SansDroitsAdministrateur(const SansDroitsAdministrateur &) = delete;
    SansDroitsAdministrateur &operator=(const SansDroitsAdministrateur &) = delete;

private:
    bool actif_ = false;
};

// Runs the case in a child process that becomes "nobody" for good, real user included (the
// permission tests of QFileInfo ask for the real user); the folder given is handed to that
// user first. The case checks with QVERIFY and QCOMPARE as a test does. True when it passed.
bool EnUtilisateurOrdinaire(const QString &dossierConfie, const std::function<void()> &cas);
