#pragma once
// The preview shared by the Julia family (Julia, Mandelbrot, IFS, plasma):
// the view values, the mouse, wheel and key navigation and the uniforms
// "iter", "norm", "c" (when the generator has c), "off" and "zoom".
//
// Navigation changes the widget's own values and emits viewChanged or
// cChanged; the dialog echoes them through its spin boxes, which push the
// rounded values back (setView, setC, setIterations repaint at once).
#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/JuliaNavigation.h"

class JuliaFamilyWidget : public GenImageWidget {
    Q_OBJECT

public:
    struct Traits {
        bool hasC; // uniform "c"; the right button picks it
        double verticalUnits; // view height at zoom 1, for panning
    };

    JuliaFamilyWidget(QWidget* parent, const Palette<unsigned int>& palette,
        const std::string& fragmentResource, Traits traits);

    void setC(double real, double imag);
    void setIterations(int iterations, float norm);
    void setView(double xoff, double yoff, double zoom);

    const JuliaView& view() const { return view_; }
    int iterations() const { return iterations_; }
    float norm() const { return norm_; }

signals:
    void viewChanged(double xoff, double yoff, double zoom);
    void cChanged(double real, double imag);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickC(QPoint pos);
    void panTo(QPoint pos);

    Traits traits_;
    JuliaView view_;
    int iterations_ = 100;
    float norm_ = 100;
    JuliaNavigation::WheelAccumulator wheel_;
};
