#pragma once
// Blurs the current palette (or its selected entries) along the palette
// order with a running mean or a Gaussian bell. Settings kind "blur"; no
// presets.

#include <set>
#include <vector>

#include "huemill/pal_manip/SharpenBlurDialog.h"

class BlurDialog : public SharpenBlurDialog {
    Q_OBJECT

public:
    BlurDialog(QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source,
        const std::set<int>& selection);

    /// 2n + 1 weights: method 0 "running mean" (all 1), 1 "normal (Gauss)".
    static std::vector<double> makeKernel(int method, int n);
};
