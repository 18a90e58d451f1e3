#pragma once
// Sets up how a palette is drawn as an image (padding, gaps, cell size,
// columns, background) with a live preview. The preview view draws the very
// image the main window exports or prints after OK.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>

#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"
#include "utils/qt/widgets/SettingsRows.h"

class ColorPushButton;
class PaletteView;
class QPushButton;
class QSpinBox;
class QSqlDatabase;

class PaletteRenderDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    PaletteRenderDialog(QWidget* parent, const QString& title, QSqlDatabase* settingsDb,
        const Palette<unsigned int>& palette);

    /// The preview's image; null while nothing can be drawn (an empty palette
    /// without padding, or an image too large to allocate), and OK is
    /// disabled then.
    QImage getImage() const;
    const QColor& getBackground() const { return background_; }

    QString getSettingsName() const override { return QStringLiteral("palette_render"); }
    QString getSettings() const override;
    bool setSettings(const std::vector<KeyValue>& settings) override;

    QSpinBox* padTop;
    QSpinBox* padRight;
    QSpinBox* padBottom;
    QSpinBox* padLeft;
    QSpinBox* spacingV; // "Vertical:": the gap between columns
    QSpinBox* spacingH; // "Horizontal:": the gap between rows
    QSpinBox* cellWidth;
    QSpinBox* cellHeight;
    QSpinBox* columns;
    ColorPushButton* colorButton;
    PaletteView* view;

public slots:
    void setPadding(int);
    void setSpacing(int);
    void setSize(int);
    void setShape(int);
    void setColor();
    void currentColorChanged(QColor color);

private:
    void updateOk();

    Palette<unsigned int> palette_;
    QColor background_ {255, 255, 255};
    QPushButton* ok_;
    SettingsRows rows_;
};
