#pragma once
// Sharpens the current palette (or its selected entries) along the palette
// order: each entry weighted up against its neighbours, linearly or by a
// Gaussian bell. Settings kind "sharpen"; no presets.

#include <set>
#include <vector>

#include "huemill/pal_manip/SharpenBlurDialog.h"

class SharpenDialog : public SharpenBlurDialog {
    Q_OBJECT

public:
    SharpenDialog(QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source,
        const std::set<int>& selection);

    /// 2n + 1 weights summing to 1: method 0 "linear", 1 "normal (Gauss)".
    static std::vector<double> makeKernel(int method, int n);
};
