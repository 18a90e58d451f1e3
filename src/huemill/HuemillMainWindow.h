#pragma once
// The workbench's only top-level window. It holds the document (the image, the
// palette shown in the palette view, the selection and three palette
// settings), routes every change of it through setImage, changePalette and
// setSettings (each records an undo step unless it runs for undo or redo), and
// owns the actions, menus and tool bars.
//
// The class is split by concern over several files:
//   HuemillMainWindow.cpp           construction, layout, keys, zoom
//   HuemillMainWindow_Actions.cpp   action table, menus, tool bars, show slots
//   HuemillMainWindow_Settings.cpp  stored settings, title, enabling rules
//   HuemillMainWindow_Document.cpp  change methods, view routing, undo, macros
//   HuemillMainWindow_Palette.cpp   palette commands
//   HuemillMainWindow_Image.cpp     image commands, image dialogs, generators
//   HuemillMainWindow_Files.cpp     palette and selection files, save questions,
//                                   closing
//   HuemillMainWindow_ImageFiles.cpp image files
//   HuemillMainWindow_Project.cpp   project files (the stream itself: ProjectFile)
//   HuemillMainWindow_Export.cpp    exports, printing, help
//   HuemillMainWindow_Dialogs.cpp   settings commands, the palette dialog
//                                   runner and the palette dialogs
// Files are written through SafeSave (SafeSave.h).

#include <QMainWindow>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "huemill/core/HuemillUndoSystem.h"
#include "huemill/core/HuemillMacroSystem.h"
#include "utils/palette/Palette.h"

class ExportAnimationDialog;
class GenImageDialog;
class HMImage;
class PaletteDialog;
class HMPropertyWidget;
class ImageLabel;
class PaletteDB;
class PaletteView;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QPrinter;
class QScrollArea;
class QScrollBar;
class QToolBar;
namespace ProjectFile {
struct Loaded;
}

class HuemillMainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HuemillMainWindow(PaletteDB* database);
    ~HuemillMainWindow() override;

    // ---- document changes (fromUndo: true for undo, redo, start-up, project
    // loading; nothing is recorded then) ----

    /// Makes `image` current (none when null). Takes ownership unless
    /// fromUndo, when it takes a deep copy and the caller keeps `image`.
    void setImage(HMImage* image, const QString& fileName, bool modified, bool fromUndo);
    /// Makes newPalette current; the undo record restores oldPalette.
    void changePalette(const Palette<unsigned int>& oldPalette,
        const Palette<unsigned int>& newPalette, int format, const QString& fileName,
        bool paletteModified, bool imageModified, bool fromUndo);
    /// changePalette from the palette the view shows now.
    void setPalette(const Palette<unsigned int>& newPalette, int format, const QString& fileName,
        bool paletteModified, bool imageModified, bool fromUndo);
    void setSettings(
        const std::set<int>& selection, bool fixedSize, int maximumSize, bool fromUndo);

    /// The view's palette, or an empty one while the image is RGB.
    Palette<unsigned int> currentPalette() const;

    void recordMacroAction(const QString& name, const QString& parameters, QString extra);

    void updateActions();
    void updateWindowTitle();
    void updateImageLabel();
    void scaleImage(double factor);
    void adjustScrollBar(QScrollBar* bar, double factor);
    void readSettings();
    void writeSettings();

    // ---- palette and selection files, save questions ----

    /// Reads a palette file and makes it current; false (after an error box)
    /// when it could not be read.
    bool loadPalette(const QString& fileName, int format);
    /// Ask to save a modified image or palette; false when the user cancelled
    /// or the requested save failed. `discarded`, when given, is set when
    /// the answer was Discard (the modified mark was cleared unsaved).
    bool maybeSaveImage(bool* discarded = nullptr);
    bool maybeSavePalette(bool* discarded = nullptr);
    /// Writes the image to the file; false (after an error box) on failure.
    bool saveImageFile(const QString& fileName);

    // ---- image files ----

    /// Reads an image file and makes it current (then runs the RGB-on-load
    /// step for an RGB image); null, after an error box, when it could not
    /// be read.
    const HMImage* loadImage(const QString& fileName);

    // ---- project files ----

    /// Replaces the document with the project in the file; an error box,
    /// false and nothing changed when it cannot be read or applied.
    bool loadProject(const QString& fileName);
    /// Writes the document as a project file through a safe save; false
    /// (after an error box, the previous file intact) on failure.
    bool saveProjectFile(const QString& fileName);

    // ---- dialog runners ----

    /// Runs a palette dialog with live preview; true when it was accepted.
    bool execPaletteDialog(PaletteDialog* dialog);
    /// Runs a generator dialog and makes its image current.
    void execImageGeneratorDialog(GenImageDialog* dialog);
    /// Paints the "Set default color..." icon from the view's fill colour.
    void updateDefaultColorIcon();

    // ---- read-only views of the state ----
    const HMImage* getImage() const { return image_; }
    double getScale() const { return scale_; }
    bool isImageModified() const { return imageModified_; }
    bool isPaletteModified() const { return paletteModified_; }
    int getPaletteFormat() const { return paletteFormat_; }
    const QString& getImageFileName() const { return imageFileName_; }
    const QString& getPaletteFileName() const { return paletteFileName_; }
    const QString& getProjectFileName() const { return projectFileName_; }
    const std::set<int>& getSelection() const { return selection_; }
    bool isFixPaletteSize() const { return fixPaletteSize_; }
    int getMaximumPaletteSize() const { return maximumPaletteSize_; }
    int getRgbOnLoadAction() const { return rgbOnLoadAction_; }
    int getPaletteDBIndex() const { return paletteDBIndex_; }
    bool isMacroRecording() const { return macroRecording_; }
    bool isShiftPressed() const { return shiftPressed_; }
    bool isControlPressed() const { return controlPressed_; }
    const PaletteView* getPaletteView() const { return paletteView_; }
    const ImageLabel* getImageLabel() const { return myImageLabel_; }
    const HuemillUndoSystem& getUndoSystem() const { return undoSystem_; }
    const HuemillMacroSystem& getMacroSystem() const { return macroSystem_; }
    const QSqlDatabase& getDatabase() const { return database_; }
    const std::vector<QAction*>& getDefaultSizeActions() const { return defaultSizeActions_; }
    const std::vector<QAction*>& getCopyFormatActions() const { return copyFormatActions_; }
    const std::vector<QAction*>& getRgbOnLoadActions() const { return rgbOnLoadActions_; }
    const std::vector<QAction*>& getMaximumSizeActions() const { return maximumSizeActions_; }

    /// The steps of "Zoom in" and "Zoom out", and the range of the scale.
    static constexpr double zoomInFactor = 1.25;
    static constexpr double zoomOutFactor = 0.75;
    static constexpr double minimumScale = 0.1;
    static constexpr double maximumScale = 10.0;
    /// The largest scaled image a zoom in allows: pixel count times scale.
    /// It bounds growth only; zooming out is always possible.
    static constexpr long long pixelBudget = 50000000;
    /// Whether an image of that size may be shown at that scale; the pixel
    /// count is taken in 64 bits, so huge sizes cannot wrap around.
    static bool withinPixelBudget(long long width, long long height, double scale)
    {
        return static_cast<double>(width * height) * scale <= static_cast<double>(pixelBudget);
    }

public slots:
    void adaptPaletteOnly(const Palette<unsigned int>& pal);
    void adaptPalette(const Palette<unsigned int>& pal);
    void paletteViewPaletteChange();
    void paletteViewSelectionChange();
    bool newProject();
    void openProject();
    bool saveProject();
    bool saveProjectAs();
    void openImage();
    bool saveImage();
    bool saveImageAs();
    bool closeImage();
    void openPalette();
    bool savePalette();
    bool savePaletteAs();
    bool exportPaletteToImage();
    bool exportPaletteToText();
    void printImage();
    void printPalette();
    void undo();
    void redo();
    void clearHistory();
    void cut();
    void copy();
    void paste();
    void replace();
    void deleteA();
    void edit();
    void loadSelection();
    void saveSelection();
    void selectPattern();
    void zoomIn();
    void zoomOut();
    void normalSize();
    void settingsSetCopyFormat();
    void settingsPaletteCopyFormat();
    void settingsOpenRGBImage();
    void settingsMaxPaletteSize();
    void showBarProject();
    void showBarPalette();
    void showBarImage();
    void showBarUndo();
    void showBarEdit();
    void showBarDB();
    void showBarExport();
    void showBarHelp();
    void showStatusBar();
    void zoomChanged(double val);
    void imageModeConvert();
    void imageModeGrayscale();
    void imageModeContinuousGrayscale();
    void imageModeExtendedGrayscale();
    void imageModeIndexedLastPalette();
    void imageModeContinuousLastPalette();
    void imageModeIndexed8bit();
    void imageModeIndexed32bitInt();
    void imageModeContinuous();
    void imageQuantisize();
    void imageExportAnimation();
    void imageGenerateMandelbrot();
    void imageGenerateJulia();
    void imageGenerateApollonian();
    void imageGenerateGradient();
    void imageGenerateMoiree();
    void imageGenerateIFS();
    void imageGeneratePlasma();
    void imageGenerateNoise();
    void imageInterpolateEntries();
    void imageMirrorHorizontally();
    void imageMirrorVertically();
    void imageRotateCW();
    void imageRotateCCW();
    void paletteBrowseDB();
    void paletteRandomDB();
    void palettePrevDB();
    void paletteNextDB();
    void paletteInterpolateSelected();
    void paletteFixSize();
    void paletteSetSize();
    void paletteSetDefaultColor();
    void paletteSetDefaultSize();
    void paletteGenerateGrayScale();
    void paletteGenerateExtendedGrayScale();
    void paletteGenerateHueRot256();
    void paletteGenerateHueRot1024();
    void paletteInterpolateSelectedExt();
    void paletteGenerateInterpolation();
    void paletteGenerateUsingCosini();
    void paletteGeneratePersianRaster();
    void paletteGenerateUsingPattern();
    void paletteAppendMirrored();
    void paletteManipulateBrightnessContrast();
    void paletteManipulateHueSaturationValue();
    void paletteManipulateComponents();
    void paletteManipulateTint();
    void paletteManipulateGradientTint();
    void paletteManipulateBlur();
    void paletteManipulateSharpen();
    void paletteOrderInvert();
    void paletteOrderShift();
    void paletteSortColors();
    void macroRun();
    void macroRecord();
    void macroStop();
    void macroEdit();
    void socialManageAccounts();
    void socialBrowse();
    void socialAdd();
    void about();
    void help();
    void visit();
    void openPDFdocs();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Applies a project read in full; false, with the document and the
    // history as they were, when memory ran out.
    bool applyProject(ProjectFile::Loaded& loaded);
    // An open command asks its save questions before the file dialog; a
    // Discard answer clears a modified mark, which comes back when the open
    // then replaces nothing (cancelled or failed), so that closing still asks.
    void keepDiscardedMarks(bool imageDiscarded, bool paletteDiscarded);

    // One row of the action table: the member that keeps the action, its
    // text, icon, shortcut, status tip, check state and slot.
    struct ActionRow {
        QAction* HuemillMainWindow::*member;
        const char* text;
        const char* icon; // resource path or nullptr
        int standardKey; // a QKeySequence::StandardKey; 0 (UnknownKey) for none
        const char* keyText; // key text or nullptr
        const char* tip;
        bool checkable;
        bool checked;
        void (HuemillMainWindow::*slot)();
    };
    // A menu entry: an action, a generated list of actions, a separator, or
    // the beginning or end of a submenu.
    struct MenuEntry {
        enum Kind { Action, List, Separator, Begin, End } kind;
        QAction* HuemillMainWindow::*action;
        std::vector<QAction*> HuemillMainWindow::*list;
        const char* title; // of a submenu
    };
    struct MenuRow {
        QMenu* HuemillMainWindow::*menu;
        const char* title;
        std::vector<MenuEntry> entries;
    };
    struct ToolBarRow {
        QToolBar* HuemillMainWindow::*bar;
        const char* title;
        std::vector<QAction * HuemillMainWindow::*> actions;
        QAction* HuemillMainWindow::*showAction;
        const char* settingsKey;
    };
    // One enabling rule: the actions enabled exactly when the test holds.
    struct ActionState;
    struct EnableRule {
        std::function<bool(const ActionState&)> test;
        std::vector<QAction * HuemillMainWindow::*> actions;
        std::vector<std::vector<QAction*> HuemillMainWindow::*> lists;
    };

    static const std::vector<ActionRow>& actionTable();
    static const std::vector<MenuRow>& menuTable();
    static const std::vector<ToolBarRow>& toolBarTable();
    static const std::vector<EnableRule>& enableRules();
    void createActions();
    void createListActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void openSettingsDatabase();
    /// A warning box with the single button Ok, through the prompts seam.
    void warn(const QString& title, const QString& text);
    void toggleBar(QToolBar* bar, QAction* action);
    void checkOnly(const std::vector<QAction*>& list, QAction* chosen);
    void sendSelectionModes();
    /// Refills the property panel from the document.
    void updateProperties(const QString& imageFileName);
    QPrinter& printer();

    // ---- palette and selection files ----
    /// Writes the view's palette safely; false (after an error box) on failure.
    bool writePalette(const QString& fileName, int format);
    /// What a successful palette save changes besides the file.
    void paletteSaved(const QString& fileName, int format);

    // ---- image files ----
    /// What happens to a freshly loaded RGB image (asks when the stored
    /// action is 0).
    void runRgbOnLoadStep();

    // ---- palette and image commands ----
    /// Runs an edit slot of the view; when it changed something, records the
    /// palette change and offers the macro action.
    void runEditCommand(const std::function<bool()>& viewSlot, const QString& macroName);
    /// Shows the database palette at `index` (a valid index).
    void showDBPalette(int index);
    /// Replaces the image with the operation's result; nothing happens
    /// without an image or when the operation does not apply (null).
    void applyImageOperation(
        const std::function<HMImage*(const HMImage&)>& operation, const QString& macroName);
    /// The palette a generator starts from: the view's, or grey without one.
    Palette<unsigned int> generatorPalette() const;

    // ---- animation export ----
    /// False, after telling why, without an image whose palette can cycle.
    bool canAnimateImage();
    /// The file the animation goes to and, in *filter, the filter chosen;
    /// "" when the user cancels or a GIF is asked of an image that is not
    /// 8-bit indexed (after telling so).
    QString askAnimationFileName(QString* filter);
    /// The range and speed dialog after OK; null when the user cancels.
    std::unique_ptr<ExportAnimationDialog> askAnimationRange(int paletteSize);
    /// Writes the end - start frames of the colour cycle over the entries
    /// start..end while a progress offers "Cancel"; the error text, "" on
    /// success and after Cancel (*cancelled set; the frames written so far
    /// are kept).
    QString writeAnimation(const QString& fileName, const Palette<unsigned int>& palette, int start,
        int end, int rate, bool* cancelled);

    // ---- members, in the order of construction ----
    HMImage* image_ = nullptr; // owned
    ImageLabel* myImageLabel_ = nullptr;
    QScrollArea* imageScrollArea_ = nullptr;
    double scale_ = 1.0;
    QScrollArea* paletteScrollArea_ = nullptr;
    PaletteView* paletteView_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* paletteMenu_ = nullptr;
    QMenu* imageMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;

    QToolBar* projectToolBar_ = nullptr;
    QToolBar* paletteToolBar_ = nullptr;
    QToolBar* imageToolBar_ = nullptr;
    QToolBar* undoToolBar_ = nullptr;
    QToolBar* editToolBar_ = nullptr;
    QToolBar* dbToolBar_ = nullptr;
    QToolBar* exportToolBar_ = nullptr;
    QToolBar* helpToolBar_ = nullptr;

    // File
    QAction* newProjectAct_ = nullptr;
    QAction* openProjectAct_ = nullptr;
    QAction* saveProjectAct_ = nullptr;
    QAction* saveProjectAsAct_ = nullptr;
    QAction* openPaletteAct_ = nullptr;
    QAction* savePaletteAct_ = nullptr;
    QAction* savePaletteAsAct_ = nullptr;
    QAction* exportPaletteToImageAct_ = nullptr;
    QAction* exportPaletteToTextAct_ = nullptr;
    QAction* openImageAct_ = nullptr;
    QAction* saveImageAct_ = nullptr;
    QAction* saveImageAsAct_ = nullptr;
    QAction* closeImageAct_ = nullptr;
    QAction* printImageAct_ = nullptr;
    QAction* printPaletteAct_ = nullptr;
    QAction* exitAct_ = nullptr;
    // Edit
    QAction* undoAct_ = nullptr;
    QAction* redoAct_ = nullptr;
    QAction* clearHistoryAct_ = nullptr;
    QAction* cutAct_ = nullptr;
    QAction* copyAct_ = nullptr;
    QAction* pasteAct_ = nullptr;
    QAction* replaceAct_ = nullptr;
    QAction* deleteAct_ = nullptr;
    QAction* editAct_ = nullptr;
    QAction* selectAllAct_ = nullptr;
    QAction* selectNoneAct_ = nullptr;
    QAction* invertSelectionAct_ = nullptr;
    QAction* selectPatternAct_ = nullptr;
    QAction* loadSelectionAct_ = nullptr;
    QAction* saveSelectionAct_ = nullptr;
    // Palette
    QAction* browseDBAct_ = nullptr;
    QAction* randomDBAct_ = nullptr;
    QAction* prevDBAct_ = nullptr;
    QAction* nextDBAct_ = nullptr;
    QAction* interpolateSelectedAct_ = nullptr;
    QAction* generateInterpolationAct_ = nullptr;
    QAction* interpolateSelectedExtAct_ = nullptr;
    QAction* generateCosiniAct_ = nullptr;
    QAction* grayscaleAct_ = nullptr;
    QAction* extendedGrayscaleAct_ = nullptr;
    QAction* rainbow256Act_ = nullptr;
    QAction* rainbow1024Act_ = nullptr;
    QAction* brightnessContrastAct_ = nullptr;
    QAction* hueSaturationValueAct_ = nullptr;
    QAction* tintAct_ = nullptr;
    QAction* gradientTintAct_ = nullptr;
    QAction* blurAct_ = nullptr;
    QAction* invertOrderAct_ = nullptr;
    QAction* shiftOrderAct_ = nullptr;
    QAction* sortColorsAct_ = nullptr;
    QAction* repetitionPatternAct_ = nullptr;
    QAction* appendMirroredAct_ = nullptr;
    QAction* persianRasterAct_ = nullptr;
    QAction* setSizeAct_ = nullptr;
    QAction* setDefaultColorAct_ = nullptr;
    QAction* fixSizeAct_ = nullptr;
    QAction* componentsAct_ = nullptr;
    QAction* sharpenAct_ = nullptr;
    // Image
    QAction* mandelbrotAct_ = nullptr;
    QAction* juliaAct_ = nullptr;
    QAction* noiseAct_ = nullptr;
    QAction* gradientAct_ = nullptr;
    QAction* moireeAct_ = nullptr;
    QAction* apollonianAct_ = nullptr;
    QAction* plasmaAct_ = nullptr;
    QAction* convertAct_ = nullptr;
    QAction* quantisizeAct_ = nullptr;
    QAction* toGrayscaleAct_ = nullptr;
    QAction* toExtendedGrayscaleAct_ = nullptr;
    QAction* toContinuousGrayscaleAct_ = nullptr;
    QAction* toIndexedLastPaletteAct_ = nullptr;
    QAction* toContinuousLastPaletteAct_ = nullptr;
    QAction* toIndexed8bitAct_ = nullptr;
    QAction* toIndexed32bitIntAct_ = nullptr;
    QAction* toContinuousAct_ = nullptr;
    QAction* interpolateEntriesAct_ = nullptr;
    QAction* mirrorHorizontallyAct_ = nullptr;
    QAction* mirrorVerticallyAct_ = nullptr;
    QAction* rotateCWAct_ = nullptr;
    QAction* rotateCCWAct_ = nullptr;
    QAction* exportAnimationAct_ = nullptr;
    // View
    QAction* normalSizeAct_ = nullptr;
    QAction* zoomInAct_ = nullptr;
    QAction* zoomOutAct_ = nullptr;
    // Settings
    QAction* paletteCopyFormatAct_ = nullptr;
    QAction* showBarProjectAct_ = nullptr;
    QAction* showBarPaletteAct_ = nullptr;
    QAction* showBarImageAct_ = nullptr;
    QAction* showBarUndoAct_ = nullptr;
    QAction* showBarEditAct_ = nullptr;
    QAction* showBarDBAct_ = nullptr;
    QAction* showBarExportAct_ = nullptr;
    QAction* showBarHelpAct_ = nullptr;
    QAction* showStatusBarAct_ = nullptr;
    // Help
    QAction* aboutAct_ = nullptr;
    QAction* helpAct_ = nullptr;
    QAction* visitAct_ = nullptr;
    QAction* openPDFdocsAct_ = nullptr;

    std::vector<QAction*> defaultSizeActions_;
    std::vector<QAction*> copyFormatActions_;
    std::vector<QAction*> rgbOnLoadActions_;
    std::vector<QAction*> maximumSizeActions_;

    QString projectFileName_;
    bool imageModified_ = false;
    bool paletteModified_ = false;
    int paletteFormat_ = 0;
    QString imageFileName_;
    QString paletteFileName_;
    HMPropertyWidget* propertyWidget_ = nullptr; // owned, no Qt parent
    bool shiftPressed_ = false;
    bool controlPressed_ = false;
    PaletteDB* paletteDB_; // lent by main
    QSqlDatabase database_;
    QString connectionName_;
    HuemillUndoSystem undoSystem_;
    HuemillMacroSystem macroSystem_;
    std::unique_ptr<QPrinter> printer_; // made on first use
    std::set<int> selection_;
    bool fixPaletteSize_ = false;
    int paletteDBIndex_ = -1;
    int rgbOnLoadAction_ = 0;
    bool macroRecording_ = false;
    Palette<unsigned int> lastPalette_;
    int maximumPaletteSize_ = 1024;
};
