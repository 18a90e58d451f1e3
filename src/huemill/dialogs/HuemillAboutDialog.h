#pragma once
// The about box: the program's name and version, what it is for, and OK.

#include <QDialog>

class QLabel;

class HuemillAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit HuemillAboutDialog(QWidget* parent);

    /// The rich text with the version, the description and the web link.
    QLabel* text;
};
