#pragma once
// The base of the image generator dialogs: the shared image controls (size,
// mode, stretch) with their settings keys, and generate(), which renders the
// preview's picture off-screen into a new image.
//
// A generator dialog is built the same way every time:
//   GenImageDialog(parent, title);
//   the preview widget (made with the dialog as parent) and the group boxes
//   of the generator's controls, then buildDialog(presetCount, widget, groups);
//   the controls' values pushed to the widget once;
//   last, restoreLast().
// Its setSettings parses parseImageSettings() and its own keys first and
// applies (applyImageSettings(), then its controls) only when all parse.

#include <QDialog>
#include <QList>
#include <QString>

#include <vector>

#include "utils/image/HMImage.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class GenImageWidget;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTextStream;

class GenImageDialog : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    // The image keys of a settings text, before they are applied.
    struct ImageSettings {
        int width = 512;
        int height = 512;
        int mode = HMImage::MODE_INDEXED_8BIT; // as read: 1, 2, 4 select a mode
        bool stretch = false;
    };

    GenImageDialog(QWidget* parent, const QString& title);

    // Whether the generators can draw here (OpenGLProbe::usable);
    // when not, a "Render error" box on `owner` gives the reason. Asked
    // before a generator dialog is built.
    static bool checkOpenGL(QWidget* owner);

    // A new image that the caller owns, rendered at the chosen size and mode
    // while a progress dialog offers "Cancel"; null after a failed render,
    // which a "Render error" box explains, and after a cancelled one
    // (renderCancelled(), no box).
    virtual HMImage* generate();
    virtual bool renderCancelled() const;

    HMImage::ImageMode getImageMode() const;
    void writeImageSettings(QTextStream& out) const;
    // Parses and applies the image keys; false (nothing applied) when one
    // does not parse.
    bool readImageSettings(const std::vector<KeyValue>& pairs);
    bool parseImageSettings(const std::vector<KeyValue>& pairs, ImageSettings& out) const;
    void applyImageSettings(const ImageSettings& settings);

    // The controls, public for the tests and the settings helpers.
    GenImageWidget* preview = nullptr;
    QSpinBox* widthSpin = nullptr;
    QSpinBox* heightSpin = nullptr;
    QCheckBox* stretchBox = nullptr;
    QComboBox* modeCombo = nullptr;

public slots:
    virtual void reset() = 0;
    void updateImageControls(int);

protected:
    QWidget* buildImageControls();
    // Bar, separator, preview beside the generator's groups, the image
    // controls and Reset/OK/Cancel.
    void buildDialog(int presetCount, QSqlDatabase* settingsDb, GenImageWidget* widget,
        const QList<QWidget*>& groups);
};
