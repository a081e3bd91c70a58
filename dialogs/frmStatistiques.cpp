/*
 * Builds the source properties dialog once, from a StatistiquesSource computed before it opens. A
 * group box shows labelled, mouse-selectable values, and a tab widget below holds a chart and two
 * read-only tables filled from the same data. Three local helpers make a named value label, a
 * configured empty table, and one cell. After construction, the only behaviour left is two
 * handlers on the largest-files table. They read the dialog's own copy plusGros_ and write the
 * shared file selection kept in General.
 */
#include "dialogs/frmStatistiques.h"

#include "application/General.h"
#include "application/Twips.h"
#include "dialogs/GraphiqueExtensions.h"
#include "dialogs/RangeeFermer.h"
#include "dialogs/frmInfosFichier.h"
#include "resources/Icones.h"
#include "scan/formats.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name lets the label be looked up by name. Its text can be selected with the mouse but
// not edited.
QLabel *Valeur(const QString &texte, const char *nom, QWidget *parent) {
    auto *etiquette = new QLabel(texte, parent);
    etiquette->setObjectName(QLatin1String(nom));
    etiquette->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiquette;
}

// The table starts with zero rows, and the fill functions set the count. Cells cannot be edited,
// and a click selects one whole row at a time. The vertical header with row numbers is hidden.
QTableWidget *Tableau(const QStringList &colonnes, const char *nom, QWidget *parent) {
    auto *tableau = new QTableWidget(0, int(colonnes.size()), parent);
    tableau->setObjectName(QLatin1String(nom));
    tableau->setHorizontalHeaderLabels(colonnes);
    tableau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableau->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableau->setSelectionMode(QAbstractItemView::SingleSelection);
    tableau->setShowGrid(false);
    tableau->setWordWrap(false);
    tableau->verticalHeader()->hide();
    tableau->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return tableau;
}

// Each call creates a new item and hands it to the table with setItem. Numeric cells are
// right-aligned so their digits line up in the column.
void Cellule(QTableWidget *tableau, int ligne, int colonne, const QString &texte,
             bool nombre = false) {
    auto *cellule = new QTableWidgetItem(texte);
    if (nombre)
        cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tableau->setItem(ligne, colonne, cellule);
}

} // namespace

frmStatistiques::frmStatistiques(General &general, const QString &source, const QString &chemin,
                                 const StatistiquesSource &s, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      general_(general), plusGros_(s.plusGros) {
    setObjectName(QStringLiteral("frmStatistiques"));
    setWindowTitle(QStringLiteral("Propriétés de la source"));
    setWindowIcon(Icone(Image::Fenetre));
    setSizeGripEnabled(true);
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: rgb(0, 0, 192); }"));

    auto *Frame1 = new QGroupBox(QStringLiteral("Source : ") + source, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *formulaire = new QFormLayout(Frame1);
    QString taille = TexteTailleTotale(s.total);
    // Unreadable sizes are left out of the total and counted apart. For example, with 3 of them
    // the text becomes the total followed by ", sans 3 taille(s) illisible(s)".
    if (s.taillesIllisibles > 0)
        taille += QStringLiteral(", sans %1 taille(s) illisible(s)").arg(s.taillesIllisibles);
    // An empty first date means no date could be read at all. In that case the unreadable count is
    // not appended below, since the text already says there is none.
    QString dates = s.datePremiere.isEmpty() ? QStringLiteral("aucune date lisible")
                                             : QStringLiteral("du ") + s.datePremiere +
                                                   QStringLiteral(" au ") + s.dateDerniere;
    if (!s.datePremiere.isEmpty() && s.datesIllisibles > 0)
        dates += QStringLiteral(", sans %1 date(s) illisible(s)").arg(s.datesIllisibles);
    // One entry per form row: the label text as a UTF-16 literal, the value text, and the object
    // name given to the value label.
    const struct {
        const char16_t *libelle;
        QString valeur;
        const char *nom;
    } lignes[] = {
        {u"Chemin :", chemin, "lblChemin"},
        {u"Fichiers :", QString::number(s.fichiers), "lblFichiers"},
        {u"Dossiers :", QString::number(s.dossiers), "lblDossiers"},
        {u"Taille totale :", taille, "lblTaille"},
        {u"Dates :", dates, "lblDates"},
    };
    // Labels and values get their own style sheets, so their weight and colour are set per label
    // rather than taken from the group box rule set above.
    for (const auto &l : lignes) {
        auto *libelle = new QLabel(QString::fromUtf16(l.libelle), Frame1);
        libelle->setStyleSheet(QStringLiteral("font-weight: normal; color: rgb(0, 0, 128);"));
        QLabel *valeur = Valeur(l.valeur, l.nom, Frame1);
        valeur->setStyleSheet(QStringLiteral("font-weight: normal; color: palette(text);"));
        formulaire->addRow(libelle, valeur);
    }

    tabStatistiques = new QTabWidget(this);
    tabStatistiques->setObjectName(QStringLiteral("tabStatistiques"));
    picGraphique = new GraphiqueExtensions(tabStatistiques);
    // The chart and the Extensions table are both built from s.extensions, in the same order.
    picGraphique->definir(s.extensions);
    picGraphique->setToolTip(QStringLiteral("Taille des fichiers par extension"));
    lstExtensions = Tableau(
        {QStringLiteral("Extension"), QStringLiteral("Fichiers"), QStringLiteral("Taille (Ko)")},
        "lstExtensions", tabStatistiques);
    lstPlusGros = Tableau({QStringLiteral("Nom"), QStringLiteral("Taille (Ko)"),
                           QStringLiteral("Date"), QStringLiteral("Chemin")},
                          "lstPlusGros", tabStatistiques);
    tabStatistiques->addTab(picGraphique, QStringLiteral("Graphique"));
    tabStatistiques->addTab(lstExtensions, QStringLiteral("Extensions"));
    tabStatistiques->addTab(lstPlusGros, QStringLiteral("Plus gros fichiers"));
    // The tables are filled only after they have been created and added to the tabs.
    // remplirPlusGros also connects the click handlers.
    remplirExtensions(s);
    remplirPlusGros(s);

    auto *disposition = new QVBoxLayout(this);
    disposition->addWidget(Frame1);
    disposition->addWidget(tabStatistiques, 1);
    disposition->addLayout(RangeeFermer(this, btnFermer));
    // The starting size is 9000 by 7500 twips, converted to pixels with this window's scale.
    // expandedTo keeps it at least as large as the layout's minimum size hint.
    const EchelleTwips echelle = EchelleTwips::De(*this);
    resize(QSize(echelle.pixelsX(9000), echelle.pixelsY(7500)).expandedTo(minimumSizeHint()));
}

void frmStatistiques::remplirExtensions(const StatistiquesSource &s) {
    // The row count is set first, so that setItem has rows to place each cell in.
    lstExtensions->setRowCount(int(s.extensions.size()));
    for (int i = 0; i < s.extensions.size(); ++i) {
        const TailleExtension &e = s.extensions[i];
        Cellule(lstExtensions, i, 0, NomExtension(e.extension));
        Cellule(lstExtensions, i, 1, QString::number(e.nombre), true);
        Cellule(lstExtensions, i, 2, TexteCentiemes(e.total), true);
    }
    lstExtensions->resizeColumnsToContents();
}

void frmStatistiques::remplirPlusGros(const StatistiquesSource &s) {
    lstPlusGros->setRowCount(int(s.plusGros.size()));
    for (int i = 0; i < s.plusGros.size(); ++i) {
        const LigneResultat &l = s.plusGros[i];
        Cellule(lstPlusGros, i, 0, l.nom);
        Cellule(lstPlusGros, i, 1, l.taille, true);
        Cellule(lstPlusGros, i, 2, l.date);
        Cellule(lstPlusGros, i, 3, l.chemin);
    }
    lstPlusGros->resizeColumnsToContents();
    // The clicked row is used as an index into plusGros_, which was copied from s.plusGros in the
    // constructor and fills the table rows in the same order. The column is ignored. The four
    // shown texts become General's shared selection.
    connect(lstPlusGros, &QTableWidget::cellClicked, this, [this](int ligne) {
        const LigneResultat &l = plusGros_[ligne];
        general_.FichierSelectionne = SelectionFichier{l.nom, l.chemin, l.taille, l.date};
    });
    // This reads General's shared selection, which the click handler above writes. An empty name
    // means no file is selected, and then no dialog opens. The properties dialog runs modally with
    // exec().
    connect(lstPlusGros, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!general_.FichierSelectionne.nom.isEmpty())
            frmInfosFichier(general_, this).exec();
    });
}
