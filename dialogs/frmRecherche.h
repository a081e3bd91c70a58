#pragma once

#include "search/recherche.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class General;
class ModeleResultats;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;

// The search window: name search ("Recherche" tab) and duplicate search ("Doubles" tab)
// over the catalogue of General, one result list for both. Created afresh at each
// opening; only DerniereRecherche, LargeurColChemin and TriResultats outlive it. While a
// search runs, btnFermer (and Esc) cancels it; a close request waits until the search has
// returned.
class frmRecherche : public QDialog {
    Q_OBJECT
public:
    explicit frmRecherche(General &general, QWidget *parent = nullptr);

    // "Rechercher les doubles" from the main window: fills the three reference boxes with
    // the name, size and date of the selection and selects the "Doubles" tab.
    void preparerDoubles(const QString &nom, const QString &taille, const QString &date);

    // Length of the searches' time slice in milliseconds (tests set 0 to yield often).
    void definirDureeTranche(qint64 ms) { dureeTranche_ = ms; }

signals:
    // "Afficher dans l'arborescence" on a result (or Enter in the list): the window then
    // closes, and the main window shows the folder with this key and selects the file
    // (no name for a folder result).
    void afficherDansArborescence(const QString &cleDossier, const QString &nomFichier);

public slots:
    // btnFermer and Esc: cancels a running search, otherwise closes the window.
    void reject() override;
    void done(int resultat) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    class ContexteRecherche;
    using Recherche = std::function<BilanRecherche(Contexte &, SortieRecherche &)>;

    void construireOngletRecherche();
    void construireOptions(QVBoxLayout *disposition);
    // The options of the name search as set in the "Options" group.
    FiltresNom filtres() const;
    void montrerOptions();
    void exporterResultats();
    void construireOngletDoubles();
    void construireOngletTousDoubles();
    void construirePortee();
    void construireResultats();
    // Shows the result list's sort in its header.
    void montrerTri();
    void disposer();

    void TabStrip1_Click(int onglet);
    void btnRecherche_Click();
    void btnDoubles_Click();
    void btnTousDoubles_Click();
    void mnuAfficherArbo_Click();
    void ListFichier_Click(const QModelIndex &index);
    void mnuCherDoub_Click();
    Portee portee() const;
    CibleRecherche cible() const;

    void executer(const Recherche &recherche);
    void Annuler();
    void DesactiverCommandes() { activerCommandes(false); }
    void ActiverCommandes() { activerCommandes(true); }
    void activerCommandes(bool actif);
    void definirPlage(qint64 minimum, qint64 maximum);
    void definirValeur(qint64 valeur);

    General &general_;
    ModeleResultats *modele_ = nullptr;
    ContexteRecherche *contexte_ = nullptr; // the running search's, null while idle
    bool fermetureDemandee_ = false;
    qint64 dureeTranche_ = 15;
    int largeurCheminPixels_ = 0;   // "Chemin" width put up at loading
    QPointer<QWidget> retourFocus_; // where the focus goes once the search is over

    QTabWidget *TabStrip1 = nullptr;
    QVBoxLayout *dispositionRech_ = nullptr;
    QVBoxLayout *dispositionDoubl_ = nullptr;
    QVBoxLayout *dispositionTous_ = nullptr;
    QWidget *FrameRech = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLineEdit *txtRecherche = nullptr;
    QPushButton *btnRecherche = nullptr;
    QGroupBox *Frame2 = nullptr;
    QRadioButton *optFichiers = nullptr;
    QRadioButton *optDossiers = nullptr;
    QRadioButton *optLesDeux = nullptr;
    QToolButton *btnOptions = nullptr;
    QWidget *FrameOptions = nullptr;
    QCheckBox *chkGenerique = nullptr;
    QCheckBox *chkTaille = nullptr;
    QDoubleSpinBox *txtTailleMin = nullptr;
    QDoubleSpinBox *txtTailleMax = nullptr;
    QCheckBox *chkDate = nullptr;
    QDateEdit *dtpDepuis = nullptr;
    QDateEdit *dtpJusquAu = nullptr;

    QWidget *FrameDoubl = nullptr;
    QGroupBox *Frame6 = nullptr;
    QCheckBox *chkMmNom = nullptr;
    QLineEdit *txtMmNom = nullptr;
    QCheckBox *chkMmTaille = nullptr;
    QLineEdit *txtMmTaille = nullptr;
    QCheckBox *chkMmDate = nullptr;
    QLineEdit *txtMmDate = nullptr;
    QPushButton *btnDoubles = nullptr;

    QWidget *FrameTous = nullptr;
    QGroupBox *Frame7 = nullptr;
    QCheckBox *chkTousDate = nullptr;
    QPushButton *btnTousDoubles = nullptr;

    QGroupBox *Frame3 = nullptr;
    QRadioButton *optTousLecteurs = nullptr;
    QRadioButton *optUnLecteur = nullptr;
    QComboBox *cmbLecteurs = nullptr;

    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblInfo = nullptr;
    QTableView *ListFichier = nullptr;
    QPushButton *btnFermer = nullptr;
    QPushButton *btnExporter = nullptr;
    QMenu *mnuDroit = nullptr;
    QAction *mnuCherDoub = nullptr;
    QAction *mnuAfficherArbo = nullptr;
};
