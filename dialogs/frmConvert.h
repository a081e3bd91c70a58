#pragma once

#include <QDialog>

class Dialogues;
class QLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Conversion 1.0 en 1.1": packs a 1.0 catalogue file (plain text) into a new 1.1 file
// beside it. Works on files only; the catalogue of the main window is not touched.
class frmConvert : public QDialog {
    Q_OBJECT
public:
    explicit frmConvert(Dialogues &dialogues, QWidget *parent = nullptr);

    // Parcourir: fills txtFile from the Open dialog; a cancelled dialog changes nothing.
    void Parcourir();
    // Convertir: converts the file named in txtFile and reports the outcome; the window
    // stays open for another file.
    void Convertir();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Dialogues &dialogues_;
    QLabel *Label1;
    QGroupBox *Frame1;
    QLineEdit *txtFile;
    QPushButton *btnParcourir;
    QPushButton *btnConvert;
    QPushButton *btnFermer;
    bool centre_ = false;
};
