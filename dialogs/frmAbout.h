#pragma once

#include <QDialog>
#include <QPixmap>

class Dialogues;
class QLabel;

// Settings of the about box.
QString AdresseSite();
QString AdresseMail();
QString LigneCredit();

// The about box: a borderless picture with the version, the release date, a web link, a
// mail link and "FERMER", its only way out. The three links light up under the pointer.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Dialogues &dialogues, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void mouseMoveEvent(QMouseEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void paintEvent(QPaintEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    // The pointer is over this label, or over the background when null.
    void PointeurSur(const QLabel *label);
    void Cliquer(const QLabel *label);

    Dialogues &dialogues_;
    QPixmap fond_;
    QLabel *lblVersion;
    QLabel *lblDat;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *lblMail;
    QLabel *lblFermer;
    bool centre_ = false;
};
