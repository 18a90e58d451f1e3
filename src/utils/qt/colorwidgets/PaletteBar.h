#pragma once
// A palette shown as a horizontal strip: one vertical stripe per entry, each
// in its entry's colour made opaque, on the widget's background colour. The
// conversion, quantisation and interpolation dialogs show their resulting
// palettes in one. The strip offers no selection or editing by mouse.

#include <QColor>
#include <QImage>
#include <QLabel>

#include <set>

#include "utils/palette/Palette.h"

class PaletteBar : public QLabel {
    Q_OBJECT
public:
    /// Shows the palette at once; the widget then keeps the size computed
    /// from count (marginLeft + count * stripeWidth + marginRight by height).
    PaletteBar(const Palette<unsigned int>& palette, unsigned height, unsigned count,
        unsigned stripeWidth, unsigned marginLeft, unsigned marginRight);
    /// An empty strip of count stripes, filled with the background colour.
    PaletteBar(int stripeWidth, int height, int count, int marginLeft, int marginRight);

    /// Copies the palette (colours and hints) and resizes the strip to it.
    void setPalette(const Palette<unsigned int>& palette);
    const Palette<unsigned int>& getPalette() const { return palette_; }
    /// False draws every stripe in the background colour.
    void setPaletteVisible(bool visible);
    void setSelectionModes(bool range, bool toggle);

    const std::set<int>& getSelection() const { return selection_; }
    const QImage& getImage() const { return image_; }

signals:
    void paletteChanged();

public slots:
    /// Recolours the entry at the edited index (none by default), then
    /// redraws and emits paletteChanged.
    void currentColorChanged(QColor color);
    void selectAll();
    void selectNone();
    void selectInvert();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void render(const Palette<unsigned int>& palette);
    void newImage();
    QColor backgroundColor() const;

    QImage image_;
    Palette<unsigned int> palette_;
    int stripeWidth_;
    int marginLeft_, marginRight_;
    int barHeight_;
    int count_;
    std::set<int> selection_;
    int anchor_ = -1;
    // The entry that currentColorChanged recolours; nothing sets it yet, so
    // the slot recolours nothing.
    int editedIndex_ = -1;
    bool rangeSelect_ = false, toggleSelect_ = false;
};
