#pragma once

#include "scan/lecteurs.h"

#include <QDialog>
#include <QMargins>
#include <QVector>
#include <array>

class Dialogues;
class General;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct BilanAjout;

// The add-source dialog: chooses a drive or folder and a source name, then runs the walker in
// the main window's busy state. Modal; it closes as the walk starts, or on Annuler and Esc.
class frmAjoutCD : public QDialog {
    Q_OBJECT
public:
    // One button per volume mounted now (General::lecteurs).
    explicit frmAjoutCD(General &general, QWidget *parent = nullptr);
    // One button per given volume, at most eight.
    frmAjoutCD(General &general, const QVector<Lecteur> &lecteurs, QWidget *parent = nullptr);

    // Tells the user how a finished add went: the read failure, the entries left out.
    // Says nothing after a complete add.
    static void SignalerBilan(Dialogues &dialogues, QWidget *parent, const BilanAjout &bilan);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void moveEvent(QMoveEvent *evenement) override;

private:
    void creerBoutonsLecteurs();
    void preparerNom();
    void Ajouter(const QString &chemin, bool depuisBouton);
    void Parcourir();
    void NomEdite(const QString &texte);
    void SignalerNomRefuse();
    void Disposer();
    // Twips to pixels at the logical DPI of the screen.
    int Twips(int twips) const;

    static constexpr int NombreBoutons = 8;
    // Outer height of the dialog, in twips.
    static constexpr int kHauteurFenetre = 6240;

    General &general_;
    const QVector<Lecteur> lecteurs_;

    QGroupBox *Frame1 = nullptr;
    std::array<QToolButton *, NombreBoutons> btnLecteur{};
    QLabel *Label2 = nullptr;
    QLineEdit *txtChemin = nullptr;
    QCheckBox *chkSousDossiers = nullptr;
    QPushButton *btnParcourir = nullptr;
    QPushButton *btnAjouter = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLineEdit *txtNomSource = nullptr;
    QLabel *lblDescrNom = nullptr;
    QPushButton *btnAnnuler = nullptr;

    // The name box as it was before the last edit that held no forbidden character.
    QString nomAccepte_;
    int curseurAccepte_ = 0;
    // The frame's margins counted by the last layout.
    QMargins margesDisposees_;
};
