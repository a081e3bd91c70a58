#pragma once

#include <QMainWindow>

class General;

// The main window: tree of folders, list of files, commands, busy state.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(General &general, QWidget *parent = nullptr);

private:
    General &general_;
};
