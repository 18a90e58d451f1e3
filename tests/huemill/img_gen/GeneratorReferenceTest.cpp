// The generators' images against the processor: every shader's formula is
// written out again below in plain single-precision C++, and each generator
// renders a small view at a zoom, offsets (and c) that tell every parameter
// apart, so that a sign, a swapped pair, a scale or a constant that changed
// in a shader shows up as pixels that differ.
#include "huemill/img_gen/GenImageWidget.h"
#include "huemill/img_gen/apollonian/ApollonianDialog.h"
#include "huemill/img_gen/julia/JuliaDialog.h"
#include "huemill/img_gen/mandelbrot/MandelbrotDialog.h"
#include "huemill/img_gen/noise/NoiseDialog.h"
#include "huemill/img_gen/plasma/PlasmaDialog.h"
#include "support/GeneratorChecks.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using hmtest::distinct;
using hmtest::kindText;

// GLSL's helpers on floats.
float fract(float x) { return x - std::floor(x); }
float glslMod(float x, float y) { return x - y * std::floor(x / y); }
float mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
float step(float edge, float x) { return x < edge ? 0.0f : 1.0f; }
float mod289(float x) { return x - std::floor(x / 289.0f) * 289.0f; }
float permute(float x) { return mod289((x * 34.0f + 10.0f) * x); }
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The escape count of z -> z^2 + c from z, or -1 when it stays within 2.
int escape(float zx, float zy, float cx, float cy, int iter)
{
    for (int i = 0; i < iter; ++i) {
        const float x = zx * zx - zy * zy + cx;
        const float y = 2.0f * zx * zy + cy;
        if (x * x + y * y > 4.0f)
            return i;
        zx = x;
        zy = y;
    }
    return -1;
}

// The colour value of an escape count: every `norm` iterations the palette
// starts again; points that never escape take 0.
float escapeValue(int i, float norm)
{
    return i < 0 ? 0.0f : glslMod(static_cast<float>(i) / norm, 1.0f);
}

struct View {
    float zoom, xoff, yoff, cr, ci;
    int iter;
    float norm;
};

// Mandelbrot: 3 by 3 units at zoom 1 about (-0.5, 0); the offset moves the
// view the other way.
float mandelbrot(float tx, float ty, const View& v)
{
    const float cx = -0.5f + 3.0f * (tx - 0.5f) / v.zoom - v.xoff;
    const float cy = 3.0f * (ty - 0.5f) / v.zoom - v.yoff;
    return escapeValue(escape(cx, cy, cx, cy, v.iter), v.norm);
}

// Julia and plasma: 3 units wide and 2 high at zoom 1.
float julia(float tx, float ty, const View& v)
{
    const float zx = 3.0f * (tx - 0.5f) / v.zoom - v.xoff;
    const float zy = 2.0f * (ty - 0.5f) / v.zoom - v.yoff;
    return escapeValue(escape(zx, zy, v.cr, v.ci, v.iter), v.norm);
}

float plasma(float tx, float ty, const View& v)
{
    const float px = 3.0f * (tx - 0.5f) / v.zoom - v.xoff;
    const float py = 2.0f * (ty - 0.5f) / v.zoom - v.yoff;
    const float w = std::sin(3.0f * px) + std::sin(3.0f * py) + std::sin(2.0f * (px + py))
        + std::sin(4.0f * std::hypot(px - v.cr, py - v.ci));
    return glslMod((w + 4.0f) / 8.0f * static_cast<float>(v.iter) / v.norm, 1.0f);
}

// Apollonian gasket: -1 to 1 at zoom 1, mirrored through the origin, then
// inverted in three circles and folded at the real axis up to 50 times.
float apollonian(float tx, float ty, const View& v)
{
    float zx = -((2.0f * tx - 1.0f) / v.zoom - v.xoff);
    float zy = -((2.0f * ty - 1.0f) / v.zoom - v.yoff);
    const auto invertIn = [&zx, &zy](float px, float py, float r) {
        const float dx = zx - px, dy = zy - py, d2 = dx * dx + dy * dy;
        if (d2 >= r * r)
            return false;
        zx = px + dx * (r * r) / d2;
        zy = py + dy * (r * r) / d2;
        return true;
    };
    const int passes = 50;
    int n = 0;
    for (int i = 0; i < passes; ++i) {
        if (invertIn(0.0f, 0.2f, 0.2f) || invertIn(0.8f, 0.8f, 0.8f)
            || invertIn(-0.8f, 0.8f, 0.8f)) {
            ++n;
        } else if (zy < 0.0f) {
            zy = -zy;
            ++n;
        } else {
            break;
        }
    }
    if (n == passes)
        return 0.0f;
    const float s = 0.08f * (4.0f - std::hypot(zx, zy)) + static_cast<float>(n);
    return std::max(s / passes, 0.0f);
}

// Noise: the point is tc * steps + offset, z the third offset.
struct Field {
    float xoff, yoff, zoff, xadd, yadd;
};

// Worley noise: the distance to the nearest of one point per unit cell,
// jittered within its cell by the cell's hash (the shaders' constants, so
// that the products round alike).
const float K = 1.0f / 7.0f, KO = 3.0f / 7.0f, KZ = 1.0f / 6.0f, KZO = 5.0f / 12.0f;

float cellular2D(float px, float py)
{
    const float cx = mod289(std::floor(px)), cy = mod289(std::floor(py));
    const float fx = fract(px), fy = fract(py);
    float nearest = 8.0f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const float h = permute(permute(cx + i) + cy + j);
            const float jx = fract(h * K) - KO;
            const float jy = glslMod(std::floor(h * K), 7.0f) * K - KO;
            const float dx = i + 0.5f + jx - fx, dy = j + 0.5f + jy - fy;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
    return std::min(std::sqrt(nearest), 1.0f);
}

float cellular3D(float px, float py, float pz)
{
    const float cx = mod289(std::floor(px)), cy = mod289(std::floor(py)),
                cz = mod289(std::floor(pz));
    const float fx = fract(px), fy = fract(py), fz = fract(pz);
    float nearest = 8.0f;
    for (int k = -1; k <= 1; ++k)
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const float h = permute(permute(permute(cx + i) + cy + j) + cz + k);
                const float jx = fract(h * K) - KO;
                const float jy = glslMod(std::floor(h * K), 7.0f) * K - KO;
                const float jz = std::floor(h / 49.0f) * KZ - KZO;
                const float dx = i + 0.5f + jx - fx, dy = j + 0.5f + jy - fy,
                            dz = k + 0.5f + jz - fz;
                nearest = std::min(nearest, dx * dx + dy * dy + dz * dz);
            }
    return std::min(std::sqrt(nearest), 1.0f);
}

// A unit gradient in the plane from a hash: 41 points around a diamond.
void gradient2D(float h, float& gx, float& gy)
{
    const float x = fract(h / 41.0f) * 2.0f - 1.0f;
    gx = x - std::floor(x + 0.5f);
    gy = std::fabs(x) - 0.5f;
    const float norm = 1.0f / std::sqrt(gx * gx + gy * gy);
    gx *= norm;
    gy *= norm;
}

float classic2D(float px, float py)
{
    const float i0x = mod289(std::floor(px)), i0y = mod289(std::floor(py));
    const float i1x = mod289(i0x + 1.0f), i1y = mod289(i0y + 1.0f);
    const float f0x = fract(px), f0y = fract(py), f1x = f0x - 1.0f, f1y = f0y - 1.0f;
    const auto ramp = [](float h, float dx, float dy) {
        float gx, gy;
        gradient2D(h, gx, gy);
        return gx * dx + gy * dy;
    };
    const float n00 = ramp(permute(permute(i0x) + i0y), f0x, f0y);
    const float n10 = ramp(permute(permute(i1x) + i0y), f1x, f0y);
    const float n01 = ramp(permute(permute(i0x) + i1y), f0x, f1y);
    const float n11 = ramp(permute(permute(i1x) + i1y), f1x, f1y);
    const float ux = fade(f0x), uy = fade(f0y);
    const float n = mix(mix(n00, n10, ux), mix(n01, n11, ux), uy);
    return std::clamp(0.5f + 0.5f * (2.3f * n), 0.0f, 1.0f);
}

// A unit gradient in space from a hash: a point of a 7 x 7 grid folded onto
// an octahedron, as classic noise places it.
void classicGradient3D(float h, float& gx, float& gy, float& gz)
{
    gx = h / 7.0f;
    gy = fract(std::floor(gx) / 7.0f) - 0.5f;
    gx = fract(gx);
    gz = 0.5f - std::fabs(gx) - std::fabs(gy);
    if (gz <= 0.0f) {
        gx -= step(0.0f, gx) - 0.5f;
        gy -= step(0.0f, gy) - 0.5f;
    }
    const float norm = 1.0f / std::sqrt(gx * gx + gy * gy + gz * gz);
    gx *= norm;
    gy *= norm;
    gz *= norm;
}

float classic3D(float px, float py, float pz)
{
    const float i0[3] = {mod289(std::floor(px)), mod289(std::floor(py)), mod289(std::floor(pz))};
    const float i1[3] = {mod289(i0[0] + 1.0f), mod289(i0[1] + 1.0f), mod289(i0[2] + 1.0f)};
    const float f0[3] = {fract(px), fract(py), fract(pz)};
    const float f1[3] = {f0[0] - 1.0f, f0[1] - 1.0f, f0[2] - 1.0f};
    // The ramp of lattice corner (a, b, c), each 0 or 1.
    const auto ramp = [&](int a, int b, int c) {
        const float h = permute(
            permute(permute(a ? i1[0] : i0[0]) + (b ? i1[1] : i0[1])) + (c ? i1[2] : i0[2]));
        float gx, gy, gz;
        classicGradient3D(h, gx, gy, gz);
        return gx * (a ? f1[0] : f0[0]) + gy * (b ? f1[1] : f0[1]) + gz * (c ? f1[2] : f0[2]);
    };
    const float ux = fade(f0[0]), uy = fade(f0[1]), uz = fade(f0[2]);
    const float n00 = mix(ramp(0, 0, 0), ramp(0, 0, 1), uz);
    const float n10 = mix(ramp(1, 0, 0), ramp(1, 0, 1), uz);
    const float n01 = mix(ramp(0, 1, 0), ramp(0, 1, 1), uz);
    const float n11 = mix(ramp(1, 1, 0), ramp(1, 1, 1), uz);
    const float n = mix(mix(n00, n01, uy), mix(n10, n11, uy), ux);
    return std::clamp(0.5f + 0.5f * (2.2f * n), 0.0f, 1.0f);
}

// Simplex noise in the plane, before it is scaled to 0..1.
float simplex2DRaw(float vx, float vy)
{
    const float f2 = 0.36602540378f, g2 = 0.21132486540f;
    float ix = std::floor(vx + (vx * f2 + vy * f2));
    float iy = std::floor(vy + (vx * f2 + vy * f2));
    const float x0x = vx - ix + (ix * g2 + iy * g2), x0y = vy - iy + (ix * g2 + iy * g2);
    const float i1x = x0x > x0y ? 1.0f : 0.0f, i1y = 1.0f - i1x;
    const float d[3][2] = {{x0x, x0y}, {x0x - i1x + g2, x0y - i1y + g2},
        {x0x - 1.0f + 2.0f * g2, x0y - 1.0f + 2.0f * g2}};
    ix = mod289(ix);
    iy = mod289(iy);
    const float h[3] = {permute(permute(iy) + ix), permute(permute(iy + i1y) + ix + i1x),
        permute(permute(iy + 1.0f) + ix + 1.0f)};
    float sum = 0;
    for (int k = 0; k < 3; ++k) {
        float gx, gy;
        gradient2D(h[k], gx, gy);
        float t = std::max(0.5f - (d[k][0] * d[k][0] + d[k][1] * d[k][1]), 0.0f);
        t *= t;
        sum += t * t * (gx * d[k][0] + gy * d[k][1]);
    }
    return 0.5f + 0.5f * (130.0f * sum);
}

float simplex2D(float vx, float vy) { return std::clamp(simplex2DRaw(vx, vy), 0.0f, 1.0f); }

float simplex3D(float vx, float vy, float vz)
{
    const float f3 = 1.0f / 3.0f, g3 = 1.0f / 6.0f;
    const float s = vx * f3 + vy * f3 + vz * f3;
    float i[3] = {std::floor(vx + s), std::floor(vy + s), std::floor(vz + s)};
    const float t = i[0] * g3 + i[1] * g3 + i[2] * g3;
    const float x0[3] = {vx - i[0] + t, vy - i[1] + t, vz - i[2] + t};
    // The corners' order along the tetrahedron: by the order of x0's parts.
    const float g[3] = {step(x0[1], x0[0]), step(x0[2], x0[1]), step(x0[0], x0[2])};
    const float l[3] = {1.0f - g[0], 1.0f - g[1], 1.0f - g[2]};
    const float i1[3] = {std::min(g[0], l[2]), std::min(g[1], l[0]), std::min(g[2], l[1])};
    const float i2[3] = {std::max(g[0], l[2]), std::max(g[1], l[0]), std::max(g[2], l[1])};
    const float off[4][3] = {{0, 0, 0}, {i1[0], i1[1], i1[2]}, {i2[0], i2[1], i2[2]}, {1, 1, 1}};
    for (float& c : i)
        c = mod289(c);
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
        const float d[3]
            = {x0[0] - off[k][0] + k * g3, x0[1] - off[k][1] + k * g3, x0[2] - off[k][2] + k * g3};
        const float h
            = permute(permute(permute(i[2] + off[k][2]) + i[1] + off[k][1]) + i[0] + off[k][0]);
        // The gradient: a point of a 7 x 7 grid folded onto an octahedron.
        const float j = h - 49.0f * std::floor(h / 49.0f);
        const float gx0 = std::floor(j / 7.0f), gy0 = std::floor(j - 7.0f * gx0);
        float gx = gx0 * (2.0f / 7.0f) + (0.5f / 7.0f - 1.0f);
        float gy = gy0 * (2.0f / 7.0f) + (0.5f / 7.0f - 1.0f);
        const float gz = 1.0f - std::fabs(gx) - std::fabs(gy);
        if (gz <= 0.0f) {
            gx -= gx >= 0.0f ? 1.0f : -1.0f;
            gy -= gy >= 0.0f ? 1.0f : -1.0f;
        }
        const float norm = 1.0f / std::sqrt(gx * gx + gy * gy + gz * gz);
        float r = std::max(0.5f - (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.0f);
        r *= r;
        sum += r * r * (gx * d[0] + gy * d[1] + gz * d[2]) * norm;
    }
    return std::clamp(0.5f + 0.5f * (105.0f * sum), 0.0f, 1.0f);
}

// The value of noise method 0..5 at texture coordinate (tx, ty).
float noise(int method, float tx, float ty, const Field& f)
{
    const float px = tx * f.xadd + f.xoff, py = ty * f.yadd + f.yoff;
    switch (method) {
    case 0:
        return cellular2D(px, py);
    case 1:
        return cellular3D(px, py, f.zoff);
    case 2:
        return classic2D(px, py);
    case 3:
        return classic3D(px, py, f.zoff);
    case 4:
        return simplex2D(px, py);
    default:
        return simplex3D(px, py, f.zoff);
    }
}

// The pixel centre (x, y) of a w x h image (row 0 at the top) as texture
// coordinates, (0, 0) at the bottom left. The longer side spans 0 to 1, as
// the square preview does; the shorter one the same scale about the centre.
float texX(int x, int w, int h)
{
    return 0.5f + (static_cast<float>(x) + 0.5f - 0.5f * w) / static_cast<float>(std::max(w, h));
}
float texY(int y, int w, int h)
{
    return 0.5f + (0.5f * h - static_cast<float>(y) - 0.5f) / static_cast<float>(std::max(w, h));
}

// How many pixels of a "Continuous" image lie within `tolerance` of the
// reference (values as encoded: value * 65536, whole numbers); with `cyclic`
// the values wrap at 65536, so a value just below 1 matches one just above
// 0. A value outside 0..65536 never matches.
int matchingPixels(GenImageDialog& dialog, int w, int h,
    const std::function<float(float, float)>& reference, float tolerance, bool cyclic)
{
    std::unique_ptr<HMImage> image(dialog.generate());
    if (!image || image->getMode() != HMImage::MODE_CONTINUOUS || image->getWidth() != w
        || image->getHeight() != h)
        return -1;
    const float* data = image->getContinuousData();
    int matching = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float want = std::floor(reference(texX(x, w, h), texY(y, w, h)) * 65536.0f);
            const float got = data[y * w + x];
            if (got < 0.0f || got > 65536.0f)
                continue;
            float error = std::fabs(got - want);
            if (cyclic)
                error = std::min(error, 65536.0f - error);
            matching += error <= tolerance;
        }
    return matching;
}

class GeneratorReferenceTest : public ::testing::Test {
protected:
    hmtest::ScriptedPrompts prompts_;
};

// Non-square, so that the two directions cannot stand in for each other.
constexpr int W = 48, H = 36;

} // namespace

TEST_F(GeneratorReferenceTest, JuliaFamilyImagesFollowTheirFormulas)
{
    struct Case {
        const char* kind;
        std::function<GenImageDialog*()> make;
        float (*reference)(float, float, const View&);
        View view;
        float tolerance;
    };
    // Zooms above and below 1, offsets of different sizes and signs, a scale
    // (8 at least) that repeats the palette well within the iterations, c
    // off both axes (its imaginary part is 0 to 2).
    const Case cases[] = {
        {"mandelbrot", [] { return new MandelbrotDialog(nullptr, distinct(100), nullptr); },
            &mandelbrot, {2.5f, 0.3f, -0.15f, 0, 0, 60, 8}, 0},
        {"mandelbrot", [] { return new MandelbrotDialog(nullptr, distinct(100), nullptr); },
            &mandelbrot, {0.7f, -0.2f, 0.4f, 0, 0, 40, 9}, 0},
        {"julia", [] { return new JuliaDialog(nullptr, distinct(100), nullptr); }, &julia,
            {1.75f, 0.2f, -0.35f, -0.75f, 0.11f, 60, 8}, 0},
        {"julia", [] { return new JuliaDialog(nullptr, distinct(100), nullptr); }, &julia,
            {0.8f, -0.3f, 0.1f, 0.285f, 0.01f, 50, 11}, 0},
        {"plasma", [] { return new PlasmaDialog(nullptr, distinct(100), nullptr); }, &plasma,
            {1.5f, 0.4f, -0.25f, 0.7f, 0.45f, 70, 30}, 300},
        {"plasma", [] { return new PlasmaDialog(nullptr, distinct(100), nullptr); }, &plasma,
            {0.6f, -0.5f, 0.3f, -0.9f, 0.2f, 100, 45}, 300},
        {"apollonian", [] { return new ApollonianDialog(nullptr, distinct(100), nullptr); },
            &apollonian, {1.6f, 0.15f, -0.3f, 0, 0, 100, 100}, 64},
        {"apollonian", [] { return new ApollonianDialog(nullptr, distinct(100), nullptr); },
            &apollonian, {0.7f, -0.1f, 0.2f, 0, 0, 100, 100}, 64},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GenImageDialog> dialog(c.make());
        const View& v = c.view;
        ASSERT_TRUE(dialog->applySettingsText(kindText(c.kind,
            QString("iterations:%1\nnorm:%2\nxoff:%3\nyoff:%4\nzoom:%5\nc_r:%6\nc_i:%7\n"
                    "xsize:%8\nysize:%9\nmode:4\nstretch:0\n")
                .arg(v.iter)
                .arg(static_cast<double>(v.norm))
                .arg(static_cast<double>(v.xoff))
                .arg(static_cast<double>(v.yoff))
                .arg(static_cast<double>(v.zoom))
                .arg(static_cast<double>(v.cr))
                .arg(static_cast<double>(v.ci))
                .arg(W)
                .arg(H))))
            << c.kind;
        dialog->layout()->activate();
        const int matching = matchingPixels(
            *dialog, W, H, [&c](float tx, float ty) { return c.reference(tx, ty, c.view); },
            c.tolerance, true);
        // A few pixels on the edge of an escape count may come out either way.
        EXPECT_GE(matching, W * H * 98 / 100) << c.kind << " zoom " << v.zoom;
    }
}

TEST_F(GeneratorReferenceTest, NoiseImagesFollowTheirFormulas)
{
    NoiseDialog dialog(nullptr, distinct(100), nullptr);
    dialog.layout()->activate();
    const Field fields[] = {{3.3f, -1.7f, 0.4f, 4.0f, 2.5f}, {-7.25f, 12.5f, -2.6f, 1.5f, 6.0f}};
    for (int method = 0; method < 6; ++method)
        for (const Field& f : fields) {
            ASSERT_TRUE(dialog.applySettingsText(kindText("noise",
                QString("method:%1\nxoff:%2\nyoff:%3\nzoff:%4\nxadd:%5\nyadd:%6\n"
                        "xsize:%7\nysize:%8\nmode:4\nstretch:0\n")
                    .arg(method)
                    .arg(static_cast<double>(f.xoff))
                    .arg(static_cast<double>(f.yoff))
                    .arg(static_cast<double>(f.zoff))
                    .arg(static_cast<double>(f.xadd))
                    .arg(static_cast<double>(f.yadd))
                    .arg(W)
                    .arg(H))));
            const int matching = matchingPixels(
                dialog, W, H, [method, &f](float tx, float ty) { return noise(method, tx, ty, f); },
                40, false);
            EXPECT_GE(matching, W * H * 99 / 100)
                << dialog.methodCombo->itemText(method).toStdString() << " at " << f.xoff;
        }
}

// Simplex noise goes below 0 in its troughs: there the preview and the image
// show the palette's first entry, as they show its last where it passes 1.
TEST_F(GeneratorReferenceTest, NoiseBelowZeroShowsTheFirstEntry)
{
    NoiseDialog dialog(nullptr, distinct(100), nullptr);
    const Field f {0.8f, 0.1f, 0.0f, 5.0f, 4.0f};
    ASSERT_TRUE(dialog.applySettingsText(kindText("noise",
        "method:4\nxoff:0.8\nyoff:0.1\nzoff:0\nxadd:5\nyadd:4\nxsize:320\nysize:320\nmode:2\n")));
    dialog.layout()->activate();
    ASSERT_EQ(QSize(320, 320), dialog.preview->size());

    // Pixels well below 0 by the formula, away from the edge of a trough.
    std::vector<std::pair<int, int>> below;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x)
            if (simplex2DRaw(
                    texX(x, 320, 320) * f.xadd + f.xoff, texY(y, 320, 320) * f.yadd + f.yoff)
                < -0.02f)
                below.emplace_back(x, y);
    ASSERT_GT(below.size(), 100u);

    const QImage preview = dialog.preview->grabFramebuffer();
    std::unique_ptr<HMImage> indexed(dialog.generate());
    ASSERT_TRUE(indexed);
    ASSERT_EQ(HMImage::MODE_INDEXED_8BIT, indexed->getMode());
    dialog.modeCombo->setCurrentIndex(1); // "Continuous"
    std::unique_ptr<HMImage> values(dialog.generate());
    ASSERT_TRUE(values);
    ASSERT_EQ(HMImage::MODE_CONTINUOUS, values->getMode());
    int previewWrong = 0, indexWrong = 0, valueWrong = 0;
    for (const auto& [x, y] : below) {
        previewWrong += (preview.pixel(x, y) & 0xffffff) != 0; // entry 0 is black
        indexWrong += indexed->getQImage()->pixelIndex(x, y) != 0;
        valueWrong += values->getContinuousData()[y * 320 + x] != 0.0f;
    }
    EXPECT_EQ(0, previewWrong) << "of " << below.size();
    EXPECT_EQ(0, indexWrong) << "of " << below.size();
    EXPECT_EQ(0, valueWrong) << "of " << below.size();
}
