#pragma once
// The dialog shared by the field generators (gradient, noise): the method
// combo box, the offset and step spin boxes, their settings keys, and the
// echo between the spin boxes and the preview.
//
// Settings lines: method, xoff, yoff, zoff, xadd, yadd, then the image keys.

#include <QStringList>

#include "huemill/img_gen/GenImageDialog.h"
#include "utils/palette/Palette.h"

class FieldGenWidget;
class QComboBox;
class QDoubleSpinBox;

class FieldGenDialog : public GenImageDialog {
    Q_OBJECT

public:
    using WidgetFactory
        = FieldGenWidget* (*)(QWidget* parent, const Palette<unsigned int>& palette);

    struct Traits {
        QString kind;
        QStringList methods; // the combo's entries
        QString methodGroup; // empty: the combo box stands alone
        QString offsetGroup;
        QString stepGroup;
    };

    FieldGenDialog(QWidget* parent, const QString& title, const Traits& traits,
        WidgetFactory makeWidget, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);

    QString getSettingsName() const override { return traits_.kind; }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    FieldGenWidget* widget() const { return widget_; }

    QComboBox* methodCombo = nullptr;
    QDoubleSpinBox* xoffSpin = nullptr;
    QDoubleSpinBox* yoffSpin = nullptr;
    QDoubleSpinBox* zoffSpin = nullptr;
    QDoubleSpinBox* xaddSpin = nullptr;
    QDoubleSpinBox* yaddSpin = nullptr;

public slots:
    void reset() override;
    void setMethod(int index);
    void setOffset(double);
    void setAdd(double);
    void setOffsetParam(double xoff, double yoff, double zoff);
    void setSteps(double x, double y);

private:
    QList<QWidget*> buildGroups();
    void pushOffset();
    void pushSteps();

    Traits traits_;
    FieldGenWidget* widget_;
};
