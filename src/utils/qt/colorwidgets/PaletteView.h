#pragma once
// The palette grid: a label that owns a palette and a selection of palette
// indices, draws the palette as a grid of cells into an image of its own and
// shows that image. Cells are selected with the left mouse button (plain,
// range or toggle click, as set by setSelectionModes), edited by a double
// click, and cut, copied, pasted, replaced and deleted through the slots.
//
// The selection may hold indices at or beyond the palette's size (clicks on the
// empty cells of the last row add them); everything that reads or writes
// entries skips them and no frame is drawn for them.

#include <QColor>
#include <QLabel>
#include <QString>

#include <memory>
#include <set>
#include <vector>

#include "utils/palette/Palette.h"

class QImage;
class QMouseEvent;

class PaletteView : public QLabel {
    Q_OBJECT

public:
    PaletteView(const Palette<unsigned int>& palette, int columns, int cellWidth, int cellHeight,
        int vGap, int hGap, int marginTop, int marginRight, int marginBottom, int marginLeft,
        QColor background);
    /// The same layout, starting with an empty palette.
    PaletteView(int columns, int cellWidth, int cellHeight, int vGap, int hGap, int marginTop,
        int marginRight, int marginBottom, int marginLeft, QColor background);
    ~PaletteView() override;

    /// Copies a palette in (colours and hints) and shows it; the selection stays.
    void setPalette(const Palette<unsigned int>& palette);
    const Palette<unsigned int>& getPalette() const { return palette_; }
    const std::set<int>& getSelection() const { return selection_; }
    std::vector<int> getSelectedSorted() const;

    /// Shift (range) and Control (toggle) as the main window sees them.
    void setSelectionModes(bool rangeSelect, bool toggleSelect);

    /// Cut and paste keep the palette's size while this is set.
    void setFixedSize(bool fixed) { fixedSize_ = fixed; }
    bool isFixedSize() const { return fixedSize_; }

    /// Cuts a longer palette to the new maximum; emits nothing.
    void setMaxPaletteSize(int size);
    int getMaxPaletteSize() const { return maxPaletteSize_; }

    void setFillColor(const RGBAColor<unsigned int>& color) { fillColor_ = color; }
    const RGBAColor<unsigned int>& getFillColor() const { return fillColor_; }

    void setBackground(const QColor& color);
    // Layout setters. Columns stay at least 1, and cell size plus gap at least 1
    // in each direction: when a value would break that, the value being set is
    // raised just enough.
    void setColumns(int columns, bool render);
    void setCellSize(int width, int height, bool render);
    void setSpacing(int vGap, int hGap, bool render);
    void setMargins(int top, int right, int bottom, int left, bool render);

    /// false shows 256 cells of the widget's background colour in place of the
    /// palette (an RGB image has none to show); the palette is not touched.
    void setPaletteVisible(bool visible);

    /// The templates with which copy writes several entries.
    void setTextFormat(
        const QString& header, const QString& entry, const QString& divider, const QString& footer);
    void getTextFormat(QString& header, QString& entry, QString& divider, QString& footer) const;
    /// How copy writes one entry: 0 "#rrggbb", 1 "rrggbb", 2 "(r, g, b)".
    void setSingleColorFormat(int format) { singleColorFormat_ = format; }
    int getSingleColorFormat() const { return singleColorFormat_; }

    /// The clipboard type that carries palette entries, the same for every view.
    static QString getMimeType();
    /// The entries as clipboard data: "#ffrrggbb" for every palette index in
    /// ascending order (all of them when nothing is selected).
    QByteArray selectionAsMimeText() const;
    /// Reads clipboard data back: pieces of 9 characters, each a colour name;
    /// a piece that names no colour gives opaque black.
    static std::vector<RGBAColor<unsigned int>> parsePastedColors(const QByteArray& data);

    /// The image of the last rendering; it stays the view's and is replaced by
    /// the next rendering.
    const QImage* getImage() const { return image_.get(); }

    /// Draws the given palette (the view's own or the placeholder cells).
    void render(const Palette<unsigned int>& palette);
    void render() { render(palette_); }
    using QLabel::render;

signals:
    void paletteChanged();
    void selectionChanged();

public slots:
    /// Cuts or pads the palette; new entries take the fill colour. Emits nothing.
    void setPaletteSize(size_t size);
    /// The live colour of an open colour dialog, set on every selected entry.
    void currentColorChanged(QColor color);
    bool cut_remove(bool copy2clipboard = true);
    bool cut_toBackground();
    bool copy();
    bool paste();
    bool replace();
    bool deleteA();
    bool edit();
    void selectAll();
    void selectNone();
    void selectInvert();
    /// Replaces the selection and renders; emits nothing, keeps the anchor.
    void setSelected(const std::set<int>& selected);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void init(int columns, int cellWidth, int cellHeight, int vGap, int hGap, int marginTop,
        int marginRight, int marginBottom, int marginLeft, QColor background);
    int hitTest(const QPoint& pos) const;
    /// Runs the colour dialog on the view; true and the chosen colour when accepted.
    bool runColorDialog(const QColor& initial, QColor& chosen);
    QColor widgetBackground() const;

    std::unique_ptr<QImage> image_;
    Palette<unsigned int> palette_;
    int columns_ = 1;
    int vGap_ = 0;
    int hGap_ = 0;
    int cellWidth_ = 1;
    int cellHeight_ = 1;
    int marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0, marginLeft_ = 0;
    std::set<int> selection_;
    int anchor_ = -1;
    bool rangeSelect_ = false;
    bool toggleSelect_ = false;
    bool fixedSize_ = false;
    RGBAColor<unsigned int> fillColor_ {0, 0, 0, 65535};
    QColor background_;
    QString textHeader_;
    QString textEntry_ = QStringLiteral("#%R%G%B");
    QString textDivider_ = QStringLiteral(", ");
    QString textFooter_;
    int singleColorFormat_ = 0;
    int maxPaletteSize_ = 1024;
};
