#pragma once
// The read-only property panel under the palette: name, comment, file and
// size of the current palette and file, height, width and mode of the current
// image, as a two-level tree. A palette text longer than 4096 characters
// shows its start and an ellipsis; the palette itself is only read.
//
// Ownership: the panel itself is never shown; the main window puts only
// getBrowser() into its layout, which then owns the browser. The panel owns
// the property manager and the factory. The window deletes the panel (and
// with it the manager and every property) before Qt deletes the browser,
// which then holds no property. A browser that was never given a parent is
// deleted with the panel.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "utils/palette/Palette.h"

class HMImage;
class QtTreePropertyBrowser;
class QtVariantEditorFactory;
class QtVariantProperty;
class QtVariantPropertyManager;

class HMPropertyWidget : public QWidget {
    Q_OBJECT
public:
    // parent is not used: the panel stays parentless. The browser's width is
    // fixed to width (the main window passes 241).
    HMPropertyWidget(QWidget* parent, int width);
    ~HMPropertyWidget() override;

    // Shows the palette and the image (null for none).
    void updateProperties(
        const Palette<unsigned int>& palette, const HMImage* image, const QString& imageFileName);

    // The visible tree, for the window's layout.
    QtTreePropertyBrowser* getBrowser() const { return browser_; }

    // The text of an image mode, as the Mode row shows it.
    static QString modeText(const HMImage* image);

private:
    QtVariantProperty* addRow(QtVariantProperty* item, const QString& label);

    QtVariantPropertyManager* manager_;
    QtVariantEditorFactory* factory_;
    QPointer<QtTreePropertyBrowser> browser_;
    QtVariantProperty* paletteName_;
    QtVariantProperty* paletteComment_;
    QtVariantProperty* paletteFile_;
    QtVariantProperty* paletteSize_;
    QtVariantProperty* imageFile_;
    QtVariantProperty* imageHeight_;
    QtVariantProperty* imageWidth_;
    QtVariantProperty* imageMode_;
};
