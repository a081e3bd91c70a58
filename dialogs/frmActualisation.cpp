/*
 * Shows a refresh report: a bold summary from ResumeActualisation, then the report's changes in a
 * read-only table fed by ModeleChangements through a sort proxy, then a closing row. The caller's
 * TriListe sets the header's starting sort indicator and is rewritten on each header click, so the
 * next report opens with the same sort. The lambda holds tri by reference, so the caller's
 * TriListe must outlive this dialog.
 */
#include "dialogs/frmActualisation.h"

#include "application/General.h"
#include "application/Twips.h"
#include "dialogs/ModeleChangements.h"
#include "dialogs/RangeeFermer.h"
#include "resources/Icones.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

frmActualisation::frmActualisation(const QString &nomSource, const RapportActualisation &rapport,
                                   TriListe &tri, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmActualisation"));
    setWindowTitle(QStringLiteral("Cartulane - Actualisation de la source"));
    setWindowIcon(Icone(Image::Fenetre));
    // The maximize button and the size grip let the user enlarge the list.
    setSizeGripEnabled(true);

    lblResume = new QLabel(ResumeActualisation(nomSource, rapport), this);
    lblResume->setObjectName(QStringLiteral("lblResume"));
    lblResume->setWordWrap(true);
    QFont police = lblResume->font();
    police.setBold(true);
    lblResume->setFont(police);

    auto *modele = new ModeleChangements(rapport.changements, this);
    // Sorting happens in the proxy, so the model underneath keeps the changes in their arrival
    // order.
    auto *triage = new QSortFilterProxyModel(this);
    triage->setSourceModel(modele);
    triage->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Entries that differ only in case sort next to each other, in the order the user's locale
    // gives.
    triage->setSortLocaleAware(true);
    lstChangements = new QTableView(this);
    lstChangements->setObjectName(QStringLiteral("lstChangements"));
    lstChangements->setModel(triage);
    lstChangements->setSortingEnabled(true);
    // Arrival order until a column is picked, here or in an earlier report.
    const bool colonneValide = tri.colonne >= 0 && tri.colonne < modele->columnCount();
    lstChangements->horizontalHeader()->setSortIndicator(colonneValide ? tri.colonne : -1,
                                                         tri.ordre);
    connect(lstChangements->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [&tri](int colonne, Qt::SortOrder ordre) {
                tri = {colonne, ordre};
            });
    lstChangements->setShowGrid(false);
    lstChangements->setWordWrap(false);
    lstChangements->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list is read-only, and a click selects the whole row.
    lstChangements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstChangements->verticalHeader()->hide();
    lstChangements->horizontalHeader()->setStretchLastSection(true);
    lstChangements->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const EchelleTwips e = EchelleTwips::De(*this);
    // Only the path column gets a design width; the last column stretches over whatever width is
    // left.
    lstChangements->setColumnWidth(ModeleChangements::ColChemin, e.pixelsX(5000));

    auto *disposition = new QVBoxLayout(this);
    disposition->addWidget(lblResume);
    disposition->addWidget(lstChangements, 1);
    // RangeeFermer parents the button to this dialog and fills btnFermer; this layout takes the
    // returned row.
    disposition->addLayout(RangeeFermer(this, btnFermer));
    resize(e.pixelsX(12000), e.pixelsY(7000));
}
