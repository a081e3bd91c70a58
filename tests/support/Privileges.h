#pragma once

#include <QString>

// Root ignores file permissions: a test of what an ordinary user meets runs its case while
// one of these lives, under the user "nobody" (uid 65534). The folder given, if any, is
// handed to that user first so that the case can work inside it. Without root, nothing
// changes: the test already runs as an ordinary user.
class SansDroitsAdministrateur {
public:
    explicit SansDroitsAdministrateur(const QString &dossierConfie = QString());
    ~SansDroitsAdministrateur();
    SansDroitsAdministrateur(const SansDroitsAdministrateur &) = delete;
    SansDroitsAdministrateur &operator=(const SansDroitsAdministrateur &) = delete;

private:
    bool actif_ = false;
};
