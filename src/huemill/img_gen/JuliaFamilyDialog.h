#pragma once
// The dialog shared by the Julia family: the group boxes "c" (when the
// generator has c), "View" and "Computation", their settings keys, and the
// echo between the spin boxes and the preview.
//
// Settings lines: iterations, norm, xoff, yoff, zoom, then c_r and c_i when
// the generator has c, then the image keys.

#include "huemill/img_gen/GenImageDialog.h"
#include "utils/palette/Palette.h"

class JuliaFamilyWidget;
class QDoubleSpinBox;
class QSpinBox;

class JuliaFamilyDialog : public GenImageDialog {
    Q_OBJECT

public:
    using WidgetFactory
        = JuliaFamilyWidget* (*)(QWidget* parent, const Palette<unsigned int>& palette);

    struct Traits {
        QString kind;
        int presetCount;
        bool hasC;
        double offsetStep;
    };

    JuliaFamilyDialog(QWidget* parent, const QString& title, const Traits& traits,
        WidgetFactory makeWidget, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);

    QString getSettingsName() const override { return traits_.kind; }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    JuliaFamilyWidget* widget() const { return widget_; }

    // The controls (null "c" spin boxes for a generator without c).
    QDoubleSpinBox* realSpin = nullptr;
    QDoubleSpinBox* imagSpin = nullptr;
    QDoubleSpinBox* xoffSpin = nullptr;
    QDoubleSpinBox* yoffSpin = nullptr;
    QDoubleSpinBox* zoomSpin = nullptr;
    QSpinBox* iterationsSpin = nullptr;
    QSpinBox* scaleSpin = nullptr;

public slots:
    void reset() override;
    void setCParam(double);
    void setViewParam(double);
    void setIterationParam(int);
    void setViewParam(double xoff, double yoff, double zoom);
    void setCParam(double real, double imag);

private:
    QList<QWidget*> buildGroups();
    void pushC();
    void pushView();
    void pushIterations();

    Traits traits_;
    JuliaFamilyWidget* widget_;
};
