#pragma once
// The preview shared by the field generators (gradient, noise): a choice of
// fragment shaders (one per method), the offsets and steps of the plane, the
// key, wheel and mouse navigation and the uniforms "off" and, for noise,
// "scale".
//
// Navigation changes the widget's own values and emits offsetChanged and/or
// stepsChanged; the dialog echoes them through its spin boxes, which push
// the rounded values back (setOffset, setSteps repaint at once).
#include <string>
#include <vector>

#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/JuliaNavigation.h"

class FieldGenWidget : public GenImageWidget {
    Q_OBJECT

public:
    struct Traits {
        // The fragment shaders ":res/shader/<name>.glsl", one per method.
        std::vector<std::string> shaders;
        // Noise: the steps reach the shader as "scale", and a drag moves the
        // sample point against the mouse so that the pattern follows it.
        bool noise;
    };

    // Ranges of the navigation.
    static constexpr double KEY_OFFSET_LIMIT = 10;
    static constexpr double DRAG_OFFSET_LIMIT = 100;
    static constexpr double WHEEL_STEP_MIN = 1, STEP_MIN = 0.1, STEP_MAX = 100;

    FieldGenWidget(QWidget* parent, const Palette<unsigned int>& palette, Traits traits);

    // The method's shader is built at the next paint, with a new palette
    // texture; the previous program and texture are freed then.
    void setMethod(int index);
    void setOffset(double xoff, double yoff, double zoff);
    void setSteps(double xAdd, double yAdd);

    int method() const { return method_; }
    // The fragment source the method draws with: methods beyond the sources
    // (gradient 3 to 5) wrap onto them, any other index draws source 0.
    int sourceIndex(int method) const;
    double xoff() const { return xoff_; }
    double yoff() const { return yoff_; }
    double zoff() const { return zoff_; }
    double xAdd() const { return xAdd_; }
    double yAdd() const { return yAdd_; }

signals:
    void offsetChanged(double xoff, double yoff, double zoff);
    void stepsChanged(double xAdd, double yAdd);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void dragOffset(QPoint pos);
    void dragSteps(QPoint pos);

    Traits traits_;
    int method_ = 0;
    double xoff_ = 0;
    double yoff_ = 0;
    double zoff_ = 0;
    double xAdd_ = 0.1;
    double yAdd_ = 0.1;
    std::vector<std::string> fragmentSources_;
    JuliaNavigation::WheelAccumulator wheel_;
};
