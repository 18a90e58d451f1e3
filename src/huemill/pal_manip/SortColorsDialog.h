#pragma once
// Reorders the current palette by a weighted key over the components of one
// colour model, optionally reversed. The preview shows in the palette view
// only (the image is not recoloured); after OK the main window renumbers the
// image's pixels through indexMap, so the picture keeps its look. Settings
// kind "sort_colors"; no presets.

#include <vector>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCheckBox;
class QComboBox;
class QCombinedSliderSpin;
class QSqlDatabase;

class SortColorsDialog : public PaletteDialog {
    Q_OBJECT

public:
    SortColorsDialog(
        QWidget* parent, QSqlDatabase* settingsDb, const Palette<unsigned int>& source);

    bool appliesToImage() const override { return false; }
    void recompute(bool force) override;

    QString getSettingsName() const override { return QStringLiteral("sort_colors"); }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    /// Old-to-new index table of the last recompute: entry i is the position
    /// that source entry i takes in the sorted palette. Empty until the first
    /// recompute.
    std::vector<int> indexMap;

    QComboBox* mode = nullptr;
    QCombinedSliderSpin* weights[4] = {};
    QCheckBox* invert = nullptr;

public slots:
    /// The value slot of the four weights and of "Invert".
    void valueChanged(int value);
    /// Labels the weights after the model's components; the fourth is
    /// enabled only for a model with a fourth component (CMYK). A mode
    /// outside the models (no entry chosen) is labelled and sorted as RGB.
    void setMode(int mode);

private:
    Palette<unsigned int> source_;
    SettingsRows rows_;
};
