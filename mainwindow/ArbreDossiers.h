#pragma once

#include <QTimer>
#include <QTreeView>

// The folder tree of the main window. It tells when the keyboard has made another folder the
// current one (arrows, Home, End, pages, typed letters), so that the window lists it as a
// click would. While a key repeats, the folders passed over are skipped: the folder is told
// once the key is released, or once the repeat has paused.
class ArbreDossiers : public QTreeView {
    Q_OBJECT
public:
    explicit ArbreDossiers(QWidget *parent = nullptr);

signals:
    void choisiAuClavier(const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void choisir();

    QTimer repetition_;
};
