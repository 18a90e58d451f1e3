#pragma once
// The about box: the program's name and version, what it is for, and OK.

#include <QDialog>

class HuemillAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit HuemillAboutDialog(QWidget* parent);
};
