#pragma once
// Colour-space value types. Each holds one colour in one model and converts
// from and to ColorSpace::Rgb; a conversion between two models always passes
// through Rgb.
//
// Scale: the formulas take Rgb components on a 0..255 scale (they divide by
// 255 on the way in and multiply by 255 on the way out), while the callers in
// ColorModel hand them components in 0..1. So white enters as (1, 1, 1) and
// comes out as HSV value 1/255, HSL lightness 100/255, Lab L about 0.274. The
// component values the palette dialogs store and exchange are on this scale;
// changing it would change every stored setting.

#include <typeinfo>

namespace ColorSpace {

struct Rgb;

struct IColorSpace {
    virtual ~IColorSpace() = default;
    /// Sets this value from an Rgb value.
    virtual void fromRgb(const Rgb& rgb) = 0;
    /// Writes this value into an Rgb value.
    virtual void toRgb(Rgb& rgb) const = 0;
    /// Copies the components into a value of the same type (a value of
    /// another type receives the colour through Rgb instead).
    virtual void copyInto(IColorSpace& other) const = 0;

    /// Converts into the target: a plain copy when this value already is a T,
    /// else through Rgb.
    template <typename T> void convertTo(T& target) const;

protected:
    IColorSpace() = default;
    IColorSpace(const IColorSpace&) = default;
    IColorSpace& operator=(const IColorSpace&) = default;
};

// The twelve value types, components in their conventional order. Default
// construction gives zeros; every conversion writes all components anyway.
struct Cmy : public IColorSpace {
    double c = 0, m = 0, y = 0;
    constexpr Cmy() = default;
    constexpr Cmy(double c_, double m_, double y_) : c(c_), m(m_), y(y_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Cmyk : public IColorSpace {
    double c = 0, m = 0, y = 0, k = 0;
    constexpr Cmyk() = default;
    constexpr Cmyk(double c_, double m_, double y_, double k_) : c(c_), m(m_), y(y_), k(k_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Hsb : public IColorSpace {
    double h = 0, s = 0, b = 0;
    constexpr Hsb() = default;
    constexpr Hsb(double h_, double s_, double b_) : h(h_), s(s_), b(b_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Hsl : public IColorSpace {
    double h = 0, s = 0, l = 0;
    constexpr Hsl() = default;
    constexpr Hsl(double h_, double s_, double l_) : h(h_), s(s_), l(l_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Hsv : public IColorSpace {
    double h = 0, s = 0, v = 0;
    constexpr Hsv() = default;
    constexpr Hsv(double h_, double s_, double v_) : h(h_), s(s_), v(v_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct HunterLab : public IColorSpace {
    double l = 0, a = 0, b = 0;
    constexpr HunterLab() = default;
    constexpr HunterLab(double l_, double a_, double b_) : l(l_), a(a_), b(b_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Lab : public IColorSpace {
    double l = 0, a = 0, b = 0;
    constexpr Lab() = default;
    constexpr Lab(double l_, double a_, double b_) : l(l_), a(a_), b(b_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Lch : public IColorSpace {
    double l = 0, c = 0, h = 0;
    constexpr Lch() = default;
    constexpr Lch(double l_, double c_, double h_) : l(l_), c(c_), h(h_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Luv : public IColorSpace {
    double l = 0, u = 0, v = 0;
    constexpr Luv() = default;
    constexpr Luv(double l_, double u_, double v_) : l(l_), u(u_), v(v_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Rgb : public IColorSpace {
    double r = 0, g = 0, b = 0;
    constexpr Rgb() = default;
    constexpr Rgb(double r_, double g_, double b_) : r(r_), g(g_), b(b_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Xyz : public IColorSpace {
    double x = 0, y = 0, z = 0;
    constexpr Xyz() = default;
    constexpr Xyz(double x_, double y_, double z_) : x(x_), y(y_), z(z_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

struct Yxy : public IColorSpace {
    double y1 = 0, x = 0, y2 = 0;
    constexpr Yxy() = default;
    constexpr Yxy(double y1_, double x_, double y2_) : y1(y1_), x(x_), y2(y2_) { }
    void fromRgb(const Rgb& rgb) override;
    void toRgb(Rgb& rgb) const override;
    void copyInto(IColorSpace& other) const override;
};

/// The white point of the Luv formulas (D65, 2 degrees). Constant-initialised
/// (constexpr constructor), so it is ready before any other static code runs.
extern const Xyz referenceWhite;

/// Rgb (0..255 scale) to XYZ, sRGB companding, D65.
Xyz rgbToXyz(const Rgb& rgb);
/// XYZ to Rgb (0..255 scale); results are not clamped.
Rgb xyzToRgb(const Xyz& xyz);
/// One channel of the HSL-to-RGB conversion, t the shifted hue in 0..1.
double hueToChannel(double p, double q, double t);

template <typename T> void IColorSpace::convertTo(T& target) const
{
    if (typeid(*this) == typeid(T)) {
        copyInto(target);
    } else {
        Rgb rgb;
        toRgb(rgb);
        target.fromRgb(rgb);
    }
}

} // namespace ColorSpace
