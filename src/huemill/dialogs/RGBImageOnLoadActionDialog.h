#pragma once
// Asks what to do with an RGB image that has just been opened, and whether to
// remember the answer. It also owns the texts of the RGB-on-load actions,
// which the main window's menu of default actions shows.

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;

class RGBImageOnLoadActionDialog : public QDialog {
    Q_OBJECT

public:
    explicit RGBImageOnLoadActionDialog(QWidget* parent);

    /// The chosen action, 1 to 9 ("Ask..." is never offered).
    int getAction() const;
    bool isSetAsDefault() const;

    /// The ten action texts, entry i naming action i.
    static void getActionNames(std::vector<QString>& names);

private:
    QComboBox* actions_;
    QCheckBox* setAsDefault_;
};
