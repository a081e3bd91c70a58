#pragma once

#include <QDialog>
#include <QMargins>

class General;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Properties of the file or folder in General::FichierSelectionne: its name, source,
// folder, the program that opens files of its kind on this desktop and that program's
// icon; "->" opens the folder in the file manager when its medium is here.
class frmInfosFichier : public QDialog {
    Q_OBJECT
public:
    explicit frmInfosFichier(General &general, QWidget *parent = nullptr);

    // The name of the desktop's program for files named like nomFichier, or an empty
    // text; also shows it (or the "no association" text) in txtProg and its icon.
    QString ProgrammeAssocie(const QString &nomFichier);

    // btnatteindre: opens txtChemin in the file manager, or says it is not here.
    void Atteindre();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void Charger();
    void fixerTaille();
    void AfficheIcone(const QIcon &icone);

    General &general_;
    QGroupBox *Frame1;
    QLabel *picIcon;
    QLabel *Label1;
    QLineEdit *txtNomFichier;
    QLabel *Label2;
    QLineEdit *txtSupport;
    QLabel *Label3;
    QLineEdit *txtChemin;
    QPushButton *btnatteindre;
    QLabel *Label4;
    QLineEdit *txtProg;
    QPushButton *btnFermer;
    bool centre_ = false;
    QMargins margesFixees_;
};
