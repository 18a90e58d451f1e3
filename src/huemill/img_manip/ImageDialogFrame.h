#pragma once
// The frame of the image convert and quantise dialogs: the layout (settings
// bar, a settings panel on the left, the source and result palettes and the
// source and result images on the right), the preview cycle, the error
// report and the settings forwarding. Each dialog brings its panel and says
// how one worker builds a result.
//
// One conversion per change: while the settings bar applies a text, the
// dialog's rebuild slots only note that a rebuild is due, and setSettings
// runs one preview at its end. The constructor builds exactly one preview,
// after the last settings are restored.
//
// The result image is null until a preview has succeeded; OK stays disabled
// until then. A failed preview (worker errors, or memory running out) leaves
// the result, the preview and the result strip as they were.

#include <QDialog>

#include <memory>
#include <vector>

#include "huemill/img_manip/ConversionError.h"
#include "utils/image/HMImage.h"
#include "utils/palette/Palette.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

class ImageLabel;
class PaletteBar;
class PaletteDB;
class QDialogButtonBox;
class QPushButton;
class QScrollArea;
class QSqlDatabase;

class ImageDialogFrame : public QDialog, public DialogSettingsIO::DialogSettingsIOParent {
    Q_OBJECT

public:
    ~ImageDialogFrame() override;

    /// The current result, owned by the dialog: a caller that keeps it
    /// copies it. Null until a preview has succeeded.
    HMImage* resultImage() const { return result_.get(); }
    const Palette<unsigned int>& sourcePalette() const { return sourcePalette_; }
    const Palette<unsigned int>& resultPalette() const { return resultPalette_; }

    /// Builds a new result with a fresh worker; reports the worker's errors
    /// instead when it has any.
    void updatePreview();

    /// Both dialogs share one settings kind.
    QString getSettingsName() const override { return QStringLiteral("image_format_convert"); }
    /// Hands the pairs to the panel; a rebuild the panel's changes asked for
    /// runs once, at the end.
    bool setSettings(const std::vector<KeyValue>& settings) override;

    DialogSettingsIO* settingsBar() const { return settingsIO_; }
    QPushButton* okButton() const;

    /// The strips draw at most this many entries (the palettes stay whole):
    /// a photograph's million colours would take hundreds of megabytes.
    static constexpr int MAX_STRIP_ENTRIES = 65536;
    static Palette<unsigned int> stripPalette(const Palette<unsigned int>& palette);

    QWidget* leftColumn = nullptr;
    PaletteBar* sourceStrip = nullptr;
    PaletteBar* resultStrip = nullptr;
    QScrollArea* sourceStripArea = nullptr;
    QScrollArea* resultStripArea = nullptr;
    ImageLabel* sourceView = nullptr;
    ImageLabel* preview = nullptr;
    QScrollArea* sourceViewArea = nullptr;
    QScrollArea* previewArea = nullptr;
    QDialogButtonBox* buttons = nullptr;

public slots:
    /// The palette a worker announces: the result palette and its strip.
    void setNewPalette(const Palette<unsigned int>& pal);

protected:
    ImageDialogFrame(QWidget* parent, const PaletteDB* db, const HMImage* image);

    /// Lays the dialog out around the panel, restores the last settings and
    /// builds the first preview. The last step of a dialog's constructor.
    void buildFrame(QWidget* panel, QSqlDatabase* settingsDb, int presetCount);
    /// What the rebuild slots call: a new preview now, or once the settings
    /// being applied are all in.
    void rebuild();

    /// Applies settings pairs to the panel.
    virtual bool applyPanelSettings(const std::vector<KeyValue>& settings) = 0;
    /// Runs one worker on the source image, its palette announcements
    /// connected to setNewPalette. Returns the new image, or null with the
    /// worker's errors appended.
    virtual HMImage* runWorker(std::vector<ConversionError>& errors) = 0;
    /// The limit the report names for a palette that is too big.
    virtual int maxPaletteSize() const { return 0; }

    const HMImage* source_;
    Palette<unsigned int> sourcePalette_;
    const PaletteDB* db_;

private:
    QScrollArea* createStripArea(PaletteBar*& strip);
    QScrollArea* createImageArea(ImageLabel*& view);

    std::unique_ptr<HMImage> result_;
    Palette<unsigned int> resultPalette_;
    bool constructing_ = true;
    bool rebuildDue_ = false;
};
