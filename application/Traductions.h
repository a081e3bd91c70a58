#pragma once

class QCoreApplication;

// Puts Qt's own texts (file dialogs, folder browser, standard buttons) in French: Qt's
// French translation where the system has it, and the few texts that it lacks. The
// translators belong to the application.
void InstallerTraductionsQt(QCoreApplication &application);
