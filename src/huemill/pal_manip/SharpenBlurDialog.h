#pragma once
// What the sharpen and the blur dialog share: the palette is filtered along
// its order, one component of a chosen colour model at a time, each with its
// own window half-width. The two dialogs differ only in their settings kind,
// title, first method's name and the filter they run.
//
// Settings, in this order: "value" (master size), "mode", "method",
// "comp1".."comp4" (the component sizes), "wrap", "sel_only". Applying a text
// sets the master first (which sets all four sizes), then the rest, so the
// text's sizes win; a size the text leaves out keeps its value from before.

#include <array>
#include <set>
#include <vector>

#include "huemill/dialogs/PaletteDialog.h"
#include "utils/color/ColorModel.h"
#include "utils/qt/widgets/SettingsRows.h"

class QCheckBox;
class QComboBox;
class QCombinedSliderSpin;
class QSqlDatabase;

class SharpenBlurDialog : public PaletteDialog {
    Q_OBJECT

public:
    /// The filtered value of component k of entry i (see SharpenBlur.h).
    static double filterComponent(const std::vector<ComponentVector>& components, int i, int k,
        int n, bool wrap, const std::vector<double>& kernel);

    void recompute(bool force) override;
    QString getSettingsName() const override { return kind_; }
    QString getSettings() const override { return rows_.write(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QComboBox* mode = nullptr;
    QComboBox* method = nullptr;
    QCheckBox* wrap = nullptr;
    QCombinedSliderSpin* master = nullptr;
    /// The window half-widths of the model's four components, 0..255.
    std::array<QCombinedSliderSpin*, 4> sizes {};

public slots:
    /// Sets the four component sizes to the master's value with one preview.
    void mainValueChanged(int value);
    /// The value slot of the component sizes and "Selected only".
    void valueChanged(int value);
    /// Labels the sizes after the model's components ("red size"...); the
    /// fourth is enabled only for a model that has one (CMYK). A model
    /// outside the table (no current entry) is labelled as RGB.
    void setMode(int mode);
    void setMethod(int method);
    void wrapChanged(int state);

protected:
    /// The palette computation: source, model, method, sizes, wrap and the
    /// entries to change (empty: all).
    typedef Palette<unsigned int> (*Filter)(const Palette<unsigned int>&, int, int,
        const std::array<int, 4>&, bool, const std::set<int>&);

    /// Builds the whole dialog and restores the last settings of `kind`.
    SharpenBlurDialog(QWidget* parent, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& source, const std::set<int>& selection, const QString& kind,
        const QString& title, const QString& firstMethod, Filter filter);

private:
    Palette<unsigned int> source_;
    QString kind_;
    Filter filter_;
    SettingsRows rows_;
};
