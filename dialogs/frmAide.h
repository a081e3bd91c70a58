#pragma once

#include <QDialog>

class Dialogues;
class QTextBrowser;
class QUrl;

// The program's own help window, for when the desktop cannot open the help page: the page
// in a browser whose inner links move within it and whose other links go to the desktop.
class frmAide : public QDialog {
    Q_OBJECT
public:
    frmAide(Dialogues &dialogues, const QString &page, QWidget *parent = nullptr);

    // Shows the help window, made the first time as a child of `parent`; the window is
    // deleted when closed.
    static frmAide *Montrer(Dialogues &dialogues, const QString &page, QWidget *parent);

private:
    void suivreLien(const QUrl &lien);

    Dialogues &dialogues_;
    QTextBrowser *txtAide_;
};
