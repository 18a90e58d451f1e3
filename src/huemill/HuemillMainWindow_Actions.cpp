// The window's commands as data: one row per action, the menus and tool bars
// as ordered lists of rows, and the slots that show and hide the bars.
#include "huemill/HuemillMainWindow.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "huemill/core/AppInfo.h"
#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"
#include "utils/qt/colorwidgets/PaletteView.h"

using W = HuemillMainWindow;

namespace {

// Marks a row with no standard key. createActions then falls back to the row's key text, or sets
// no shortcut when that is null as well.
constexpr int none = QKeySequence::UnknownKey;

} // namespace

// Builds the table of every action the window owns, once, on first call, and hands back the same
// static vector each time after. Each row names the window field that receives the action, so the
// table needs no window instance and createActions fills the fields through the member pointer.
// Texts, key texts and tips are plain strings here and are translated only when the actions are
// built. Rows whose slot is null are still created here; createActions wires each of them by hand
// after the loop, since their slots have a different signature or a different receiver.
const std::vector<W::ActionRow>& W::actionTable()
{
    // member, text, icon, standard key, key text, status tip, checkable, checked, slot
    static const std::vector<ActionRow> rows = {
        // File
        {&W::newProjectAct_, "New project", ":/res/images/new16x16.png", none, nullptr,
            "Start a new project", false, false, nullptr},
        {&W::openProjectAct_, "Open project...", ":/res/images/open16x16.png", QKeySequence::Open,
            nullptr, "Open project...", false, false, &W::openProject},
        {&W::saveProjectAct_, "Save project", ":/res/images/save16x16.png", QKeySequence::Save,
            nullptr, "Save project", false, false, nullptr},
        {&W::saveProjectAsAct_, "Save project as...", ":/res/images/saveas16x16.png",
            QKeySequence::SaveAs, nullptr, "Save project under a new name...", false, false,
            nullptr},
        {&W::openPaletteAct_, "Open palette...", ":/res/images/open_palette16x16.png", none,
            nullptr, "Open a palette file...", false, false, &W::openPalette},
        {&W::savePaletteAct_, "Save palette", ":/res/images/save_palette16x16.png", none, nullptr,
            "Save the palette", false, false, nullptr},
        {&W::savePaletteAsAct_, "Save palette as...", ":/res/images/saveas_palette16x16.png", none,
            nullptr, "Save the palette under a new name...", false, false, nullptr},
        {&W::exportPaletteToImageAct_, "Export palette as image...", nullptr, none, nullptr,
            "Export the palette as an image...", false, false, nullptr},
        {&W::exportPaletteToTextAct_, "Export palette as text...", nullptr, none, nullptr,
            "Export the palette as text...", false, false, nullptr},
        {&W::openImageAct_, "&Open image...", ":/res/images/open_image16x16.png", none, nullptr,
            "Open an image file...", false, false, &W::openImage},
        {&W::saveImageAct_, "&Save image", ":/res/images/save_image16x16.png", none, nullptr,
            "Save the image", false, false, nullptr},
        {&W::saveImageAsAct_, "Save image &as...", ":/res/images/saveas_image16x16.png", none,
            nullptr, "Save the image under a new name...", false, false, nullptr},
        {&W::closeImageAct_, "Close image", ":/res/images/close_image16x16.png", none, nullptr,
            "Close the image", false, false, nullptr},
        {&W::printImageAct_, "&Print image...", nullptr, QKeySequence::Print, nullptr,
            "Print the image...", false, false, &W::printImage},
        {&W::printPaletteAct_, "&Print palette...", nullptr, none, nullptr, "Print the palette...",
            false, false, &W::printPalette},
        {&W::exitAct_, "E&xit", ":/res/images/exit16x16.png", QKeySequence::Quit, nullptr,
            "Exit the application", false, false, nullptr},
        // Edit
        {&W::undoAct_, "Undo", ":/res/images/undo16x16.png", QKeySequence::Undo, nullptr,
            "Undo the last action", false, false, &W::undo},
        {&W::redoAct_, "Redo", ":/res/images/redo16x16.png", QKeySequence::Redo, nullptr,
            "Redo the last action", false, false, &W::redo},
        {&W::clearHistoryAct_, "Clear history", nullptr, none, nullptr, "Forget every undo step",
            false, false, &W::clearHistory},
        {&W::cutAct_, "Cu&t", ":/res/images/cut16x16.png", QKeySequence::Cut, nullptr,
            "Cut the current selection's contents to the clipboard", false, false, &W::cut},
        {&W::copyAct_, "&Copy", ":/res/images/copy16x16.png", QKeySequence::Copy, nullptr,
            "Copy the current selection's contents to the clipboard", false, false, &W::copy},
        {&W::pasteAct_, "&Paste", ":/res/images/paste16x16.png", none, "Ctrl+V",
            "Paste the clipboard's contents into the current selection", false, false, &W::paste},
        {&W::replaceAct_, "&Replace", nullptr, QKeySequence::Replace, nullptr,
            "Replace the current selection by clipboard contents", false, false, &W::replace},
        {&W::deleteAct_, "&Delete", ":/res/images/delete16x16.png", QKeySequence::Delete, nullptr,
            "Delete the selected entries", false, false, &W::deleteA},
        {&W::editAct_, "&Edit...", ":/res/images/edit16x16.png", none, "Ctrl+E",
            "Edit the selected entries...", false, false, &W::edit},
        // The three selection actions go straight to the palette view.
        {&W::selectAllAct_, "Select &all", nullptr, QKeySequence::SelectAll, nullptr,
            "Select all entries", false, false, nullptr},
        {&W::selectNoneAct_, "Select none", nullptr, none, nullptr, "Deselect all entries", false,
            false, nullptr},
        {&W::invertSelectionAct_, "Invert selection", nullptr, none, "Ctrl+I", "Invert selection",
            false, false, nullptr},
        {&W::selectPatternAct_, "Selection pattern...", nullptr, none, nullptr,
            "Select entries by a pattern...", false, false, &W::selectPattern},
        {&W::loadSelectionAct_, "Load selection...", nullptr, none, nullptr,
            "Load a selection from a file...", false, false, &W::loadSelection},
        {&W::saveSelectionAct_, "Save selection...", nullptr, none, nullptr,
            "Save the selection to a file...", false, false, &W::saveSelection},
        // Palette
        {&W::browseDBAct_, "Browse DB...", ":/res/images/db16x16.png", none, "Ctrl+D",
            "Browse the palette database...", false, false, &W::paletteBrowseDB},
        {&W::randomDBAct_, "Random from DB", ":/res/images/db_random16x16.png", none, "Ctrl+W",
            "Choose a random palette from the DB", false, false, &W::paletteRandomDB},
        {&W::prevDBAct_, "Prior from DB", ":/res/images/db_prev16x16.png", QKeySequence::Back,
            nullptr, "Get the prior palette from the DB", false, false, &W::palettePrevDB},
        {&W::nextDBAct_, "Next from DB", ":/res/images/db_next16x16.png", QKeySequence::Forward,
            nullptr, "Get the next palette from the DB", false, false, &W::paletteNextDB},
        {&W::interpolateSelectedAct_, "Interpolate selected", nullptr, none, nullptr,
            "Interpolate the entries between the selected ones", false, false,
            &W::paletteInterpolateSelected},
        {&W::generateInterpolationAct_, "By interpolation...", nullptr, none, nullptr,
            "Generate a palette by interpolation...", false, false,
            &W::paletteGenerateInterpolation},
        {&W::interpolateSelectedExtAct_, "By interpolating selected...", nullptr, none, nullptr,
            "Generate a palette by interpolating the selected entries...", false, false,
            &W::paletteInterpolateSelectedExt},
        {&W::generateCosiniAct_, "Using cosini...", nullptr, none, nullptr,
            "Generate a palette from cosine waves...", false, false,
            &W::paletteGenerateUsingCosini},
        {&W::grayscaleAct_, "Grayscale", nullptr, none, nullptr, "A grayscale palette", false,
            false, &W::paletteGenerateGrayScale},
        {&W::extendedGrayscaleAct_, "Extended grayscale", nullptr, none, nullptr,
            "An extended grayscale palette", false, false, &W::paletteGenerateExtendedGrayScale},
        {&W::rainbow256Act_, "Rainbow (256 entries)", nullptr, none, nullptr,
            "A rainbow palette of 256 entries", false, false, &W::paletteGenerateHueRot256},
        {&W::rainbow1024Act_, "Rainbow (1024 entries)", nullptr, none, nullptr,
            "A rainbow palette of 1024 entries", false, false, &W::paletteGenerateHueRot1024},
        {&W::brightnessContrastAct_, "Brighness / contrast...", nullptr, none, nullptr,
            "Adapt brightness / contrast...", false, false,
            &W::paletteManipulateBrightnessContrast},
        {&W::hueSaturationValueAct_, "Hue / saturation / value...", nullptr, none, nullptr,
            "Adapt hue / saturation / value...", false, false,
            &W::paletteManipulateHueSaturationValue},
        {&W::tintAct_, "Tint...", nullptr, none, nullptr, "Tint the palette...", false, false,
            &W::paletteManipulateTint},
        {&W::gradientTintAct_, "Gradient tint...", nullptr, none, nullptr,
            "Tint the palette with a gradient...", false, false, &W::paletteManipulateGradientTint},
        {&W::blurAct_, "Blur...", nullptr, none, nullptr, "Blur the palette...", false, false,
            &W::paletteManipulateBlur},
        {&W::invertOrderAct_, "Invert order", nullptr, none, nullptr,
            "Reverse the order of the entries", false, false, &W::paletteOrderInvert},
        {&W::shiftOrderAct_, "Shift by offset...", nullptr, none, nullptr,
            "Shift the entries by an offset...", false, false, &W::paletteOrderShift},
        {&W::sortColorsAct_, "Sort colors...", nullptr, none, nullptr, "Sort the entries...", false,
            false, &W::paletteSortColors},
        {&W::repetitionPatternAct_, "Repetition pattern...", nullptr, none, nullptr,
            "Repeat the entries in a pattern...", false, false, &W::paletteGenerateUsingPattern},
        {&W::appendMirroredAct_, "Append mirrored", nullptr, none, nullptr,
            "Append the entries in reverse order", false, false, &W::paletteAppendMirrored},
        {&W::persianRasterAct_, "Persian raster...", nullptr, none, nullptr,
            "Rearrange the entries as a Persian raster...", false, false,
            &W::paletteGeneratePersianRaster},
        {&W::setSizeAct_, "Resize the palette...", nullptr, none, nullptr,
            "Change the number of entries...", false, false, &W::paletteSetSize},
        {&W::setDefaultColorAct_, "Set default color...", ":/res/images/empty16x16.png", none,
            nullptr, "Choose the color of new entries...", false, false,
            &W::paletteSetDefaultColor},
        {&W::fixSizeAct_, "Fix palette size", nullptr, none, nullptr,
            "When checked, the palette remains its size", true, false, &W::paletteFixSize},
        {&W::componentsAct_, "Component manipulation...", nullptr, none, nullptr,
            "Adapt hue / saturation / value...", false, false, &W::paletteManipulateComponents},
        {&W::sharpenAct_, "Sharpen...", nullptr, none, nullptr, "Sharpen the palette...", false,
            false, &W::paletteManipulateSharpen},
        // Image
        {&W::mandelbrotAct_, "Mandelbrot...", nullptr, none, nullptr,
            "Generate a Mandelbrot fractal...", false, false, &W::imageGenerateMandelbrot},
        {&W::juliaAct_, "Julia...", nullptr, none, nullptr, "Generate a Julia fractal...", false,
            false, &W::imageGenerateJulia},
        {&W::noiseAct_, "Noise...", nullptr, none, nullptr, "Generate a noise image...", false,
            false, &W::imageGenerateNoise},
        {&W::gradientAct_, "!!!Gradient...", nullptr, none, nullptr, "Generate a gradient...",
            false, false, &W::imageGenerateGradient},
        {&W::moireeAct_, "!!!Moiree...", nullptr, none, nullptr, "Generate a moiree pattern...",
            false, false, &W::imageGenerateMoiree},
        {&W::apollonianAct_, "Apollonian...", nullptr, none, nullptr,
            "Generate a Apollonian fractal...", false, false, &W::imageGenerateApollonian},
        {&W::plasmaAct_, "Plasma", nullptr, none, nullptr, "Generate a plasma image...", false,
            false, &W::imageGeneratePlasma},
        {&W::convertAct_, "Convert...", nullptr, none, nullptr,
            "Convert the image to another mode...", false, false, &W::imageModeConvert},
        {&W::quantisizeAct_, "Quantisize...", nullptr, none, nullptr,
            "Quantisizes the image to a indexed format...", false, false, &W::imageQuantisize},
        {&W::toGrayscaleAct_, "To grayscale", nullptr, none, nullptr,
            "Convert the image to 8bit grayscale", false, false, &W::imageModeGrayscale},
        {&W::toExtendedGrayscaleAct_, "To extended grayscale", nullptr, none, nullptr,
            "Convert the image to 32bit extended grayscale", false, false,
            &W::imageModeExtendedGrayscale},
        {&W::toContinuousGrayscaleAct_, "To continuous grayscale", nullptr, none, nullptr,
            "Convert the image to continuous grayscale", false, false,
            &W::imageModeContinuousGrayscale},
        {&W::toIndexedLastPaletteAct_, "To 8bit indexed using the last palette", nullptr, none,
            nullptr, "Convert the image to 8bit indexed using the last palette", false, false,
            &W::imageModeIndexedLastPalette},
        {&W::toContinuousLastPaletteAct_, "To continuous using the last palette", nullptr, none,
            nullptr, "Convert the image to continuous using the last palette", false, false,
            &W::imageModeContinuousLastPalette},
        {&W::toIndexed8bitAct_, "To 8bit indexed", nullptr, none, nullptr,
            "Convert the image to 8bit indexed", false, false, &W::imageModeIndexed8bit},
        {&W::toIndexed32bitIntAct_, "To 32bit indexed as ints", nullptr, none, nullptr,
            "Convert the image to 32bit indices, taking the pixels as ints", false, false,
            &W::imageModeIndexed32bitInt},
        {&W::toContinuousAct_, "To continuous", nullptr, none, nullptr,
            "Convert the image to continuous", false, false, &W::imageModeContinuous},
        {&W::interpolateEntriesAct_, "Interpolate colors", nullptr, none, nullptr,
            "Allow / disallow color interpolation (continuous images only)", true, false,
            &W::imageInterpolateEntries},
        {&W::mirrorHorizontallyAct_, "Mirror horizontally",
            ":/res/images/shape_mirror_horizontally16x16.png", none, nullptr,
            "Mirror the image horizontally", false, false, &W::imageMirrorHorizontally},
        {&W::mirrorVerticallyAct_, "Mirror vertically",
            ":/res/images/shape_mirror_vertically16x16.png", none, nullptr,
            "Mirror the image vertically", false, false, &W::imageMirrorVertically},
        // The degree sign is added to both rotate texts when they are built.
        {&W::rotateCWAct_, "Rotate 90 CW", ":/res/images/shape_rotate_cw16x16.png", none, nullptr,
            "Rotate the image clockwise by 90", false, false, &W::imageRotateCW},
        {&W::rotateCCWAct_, "Rotate 90 CCW", ":/res/images/shape_rotate_ccw16x16.png", none,
            nullptr, "Rotate the image counter-clockwise by 90", false, false, &W::imageRotateCCW},
        {&W::exportAnimationAct_, "Export animation...", ":/res/images/anim16x16.png", none,
            nullptr, "Export a color cycling animation...", false, false, &W::imageExportAnimation},
        // View
        {&W::normalSizeAct_, "&Normal size", ":/res/images/magnify16x16.png", none, "Ctrl+0",
            "Show image in normal size", false, false, &W::normalSize},
        {&W::zoomInAct_, "Zoom in (25 %)", ":/res/images/magnify_plus16x16.png", none, "Ctrl++",
            "Zoom into the image", false, false, &W::zoomIn},
        {&W::zoomOutAct_, "Zoom out (25 %)", ":/res/images/magnify_minus16x16.png", none, "Ctrl+-",
            "Zoom out of the image", false, false, &W::zoomOut},
        // Settings
        {&W::paletteCopyFormatAct_, "Palette clipboard format...", nullptr, none, nullptr,
            "Opens a dialog for defining how a palette shall be copied into the clipboard", false,
            false, &W::settingsPaletteCopyFormat},
        {&W::showBarProjectAct_, "Project bar", nullptr, none, nullptr,
            "Trigger project tool bar visibility", true, true, &W::showBarProject},
        {&W::showBarPaletteAct_, "Palette bar", nullptr, none, nullptr,
            "Trigger palette tool bar visibility", true, true, &W::showBarPalette},
        {&W::showBarImageAct_, "Image bar", nullptr, none, nullptr,
            "Trigger image tool bar visibility", true, true, &W::showBarImage},
        {&W::showBarUndoAct_, "Undo bar", nullptr, none, nullptr,
            "Trigger undo/redo tool bar visibility", true, true, &W::showBarUndo},
        {&W::showBarEditAct_, "Edit bar", nullptr, none, nullptr,
            "Trigger edit tool bar visibility", true, true, &W::showBarEdit},
        {&W::showBarDBAct_, "DB bar", nullptr, none, nullptr,
            "Trigger database tool bar visibility", true, true, &W::showBarDB},
        {&W::showBarExportAct_, "Export bar", nullptr, none, nullptr,
            "Trigger export tool bar visibility", true, true, &W::showBarExport},
        {&W::showBarHelpAct_, "Help bar", nullptr, none, nullptr,
            "Trigger help tool bar visibility", true, true, &W::showBarHelp},
        {&W::showStatusBarAct_, "Show status bar", nullptr, none, nullptr,
            "Trigger status bar visibility", true, true, &W::showStatusBar},
        // Help
        {&W::aboutAct_, "&About...", ":/res/images/huemill.ico", none, nullptr,
            "Show the application's version", false, false, &W::about},
        {&W::helpAct_, "Help...", ":/res/images/help16x16.png", none, nullptr, "Open the manual...",
            false, false, &W::help},
        // The domain follows the word when the action is built.
        {&W::visitAct_, "Visit", nullptr, none, nullptr, "Visit the application's web site", false,
            false, &W::visit},
        {&W::openPDFdocsAct_, "Open PDF docs", nullptr, none, nullptr, "Open PDF docs from web",
            false, false, &W::openPDFdocs},
    };
    // The vector is a function-local static, so the reference stays valid for the life of the
    // program and the rows are built only once, however many windows call this.
    return rows;
}

// Describes each top-level menu as a flat list of entries rather than nested structures. Begin and
// End markers bracket a submenu, and createMenus turns them into real submenus. Entries refer to
// window fields through member pointers, so the table is built once without a window and resolved
// against a real one later. Submenus are one level deep: a Begin always opens a new submenu under
// the top-level menu, so a Begin placed inside another Begin would make a sibling, not a child.
const std::vector<W::MenuRow>& W::menuTable()
{
    using E = MenuEntry;
    // An Action entry holds a pointer to a QAction* field. The field is read only when createMenus
    // runs, so createActions must have filled it first or the menu gets a null action.
    auto a = [](QAction* W::*member) { return E {E::Action, member, nullptr, nullptr}; };
    // A List entry points at a vector field whose actions are made at run time by
    // createListActions. The vector must be filled before createMenus, otherwise the submenu stays
    // empty.
    auto list = [](std::vector<QAction*> W::*member) {
        return E {E::List, nullptr, member, nullptr};
    };
    // Opens a submenu with the given title. Every entry up to the next End goes into it,
    // separators included, as in "Fast convert".
    auto sub = [](const char* title) { return E {E::Begin, nullptr, nullptr, title}; };
    // Separators and End markers carry no data, so one shared value of each serves every use in
    // the table below.
    const E sep {E::Separator, nullptr, nullptr, nullptr};
    const E end {E::End, nullptr, nullptr, nullptr};
    // Static, like the other tables: the capture-free helpers above build it once, and later calls
    // skip the initializer entirely.
    static const std::vector<MenuRow> menus = {
        {&W::fileMenu_, "&File",
            {a(&W::newProjectAct_), a(&W::openProjectAct_), a(&W::saveProjectAct_),
                a(&W::saveProjectAsAct_), sep, a(&W::openPaletteAct_), a(&W::savePaletteAct_),
                a(&W::savePaletteAsAct_), a(&W::exportPaletteToImageAct_),
                a(&W::exportPaletteToTextAct_), sep, a(&W::openImageAct_), a(&W::saveImageAct_),
                a(&W::saveImageAsAct_), a(&W::closeImageAct_), sep, a(&W::printImageAct_),
                a(&W::printPaletteAct_), sep, a(&W::exitAct_)}},
        {&W::editMenu_, "&Edit",
            {a(&W::undoAct_), a(&W::redoAct_), a(&W::clearHistoryAct_), sep, a(&W::cutAct_),
                a(&W::copyAct_), a(&W::pasteAct_), a(&W::replaceAct_), a(&W::deleteAct_),
                a(&W::editAct_), sep, a(&W::selectAllAct_), a(&W::selectNoneAct_),
                a(&W::invertSelectionAct_), sep, a(&W::selectPatternAct_), a(&W::loadSelectionAct_),
                a(&W::saveSelectionAct_)}},
        {&W::paletteMenu_, "&Palette",
            {a(&W::browseDBAct_), a(&W::randomDBAct_), a(&W::prevDBAct_), a(&W::nextDBAct_), sep,
                a(&W::interpolateSelectedAct_), sub("Generate"), a(&W::generateInterpolationAct_),
                a(&W::interpolateSelectedExtAct_), a(&W::generateCosiniAct_), end,
                sub("Standard palettes"), a(&W::grayscaleAct_), a(&W::extendedGrayscaleAct_),
                a(&W::rainbow256Act_), a(&W::rainbow1024Act_), end, sep, sub("Adjust colors"),
                a(&W::brightnessContrastAct_), a(&W::hueSaturationValueAct_), a(&W::tintAct_),
                a(&W::gradientTintAct_), a(&W::blurAct_), end, sep, sub("Reorder"),
                a(&W::invertOrderAct_), a(&W::shiftOrderAct_), a(&W::sortColorsAct_), end,
                sub("Apply pattern"), a(&W::repetitionPatternAct_), a(&W::appendMirroredAct_),
                a(&W::persianRasterAct_), end, sep, a(&W::setSizeAct_), a(&W::setDefaultColorAct_),
                a(&W::fixSizeAct_), sub("Set palette size to"), list(&W::defaultSizeActions_),
                end}},
        {&W::imageMenu_, "&Image",
            {sub("Generate"), a(&W::mandelbrotAct_), a(&W::juliaAct_), a(&W::noiseAct_), end, sep,
                a(&W::convertAct_), sub("Fast convert"), a(&W::toGrayscaleAct_),
                a(&W::toExtendedGrayscaleAct_), a(&W::toContinuousGrayscaleAct_), sep,
                a(&W::toIndexedLastPaletteAct_), a(&W::toContinuousLastPaletteAct_), sep,
                a(&W::toIndexed8bitAct_), sep, a(&W::toIndexed32bitIntAct_), sep,
                a(&W::toContinuousAct_), end, sep, a(&W::interpolateEntriesAct_), sep,
                sub("Transform"), a(&W::mirrorHorizontallyAct_), a(&W::mirrorVerticallyAct_), sep,
                a(&W::rotateCWAct_), a(&W::rotateCCWAct_), end, sep, a(&W::exportAnimationAct_)}},
        {&W::viewMenu_, "&View", {a(&W::normalSizeAct_), a(&W::zoomInAct_), a(&W::zoomOutAct_)}},
        {&W::settingsMenu_, "&Settings",
            {sub("Color clipboard format"), list(&W::copyFormatActions_), end,
                a(&W::paletteCopyFormatAct_), sep, sub("Default RGB image action"),
                list(&W::rgbOnLoadActions_), end, sep, sub("Set maximum palette size"),
                list(&W::maximumSizeActions_), end, sep, sub("Show tool bars"),
                a(&W::showBarProjectAct_), a(&W::showBarPaletteAct_), a(&W::showBarImageAct_),
                a(&W::showBarUndoAct_), a(&W::showBarEditAct_), a(&W::showBarDBAct_),
                a(&W::showBarExportAct_), a(&W::showBarHelpAct_), end, a(&W::showStatusBarAct_)}},
        {&W::helpMenu_, "&Help", {a(&W::aboutAct_), sep, a(&W::helpAct_), sep, a(&W::visitAct_)}},
    };
    // Returned by reference to the static vector, so callers may keep it without copying.
    return menus;
}

// Lists the tool bars in the order they are added to the window. Each row gives the field that
// receives the bar, its title, the fields of its actions, the show-bar action that toggles it, and
// a key that becomes the bar's object name. The action members named here must already be set by
// createActions before createToolBars reads them.
const std::vector<W::ToolBarRow>& W::toolBarTable()
{
    // Built once, on the first call, and shared by every later call.
    static const std::vector<ToolBarRow> bars = {
        {&W::projectToolBar_, "Project",
            {&W::newProjectAct_, &W::openProjectAct_, &W::saveProjectAct_, &W::saveProjectAsAct_},
            &W::showBarProjectAct_, "showbar_project"},
        {&W::paletteToolBar_, "Palette",
            {&W::openPaletteAct_, &W::savePaletteAct_, &W::savePaletteAsAct_},
            &W::showBarPaletteAct_, "showbar_palette"},
        {&W::imageToolBar_, "Image", {&W::openImageAct_, &W::saveImageAct_, &W::saveImageAsAct_},
            &W::showBarImageAct_, "showbar_image"},
        {&W::undoToolBar_, "Undo", {&W::undoAct_, &W::redoAct_}, &W::showBarUndoAct_,
            "showbar_undo"},
        {&W::editToolBar_, "Edit",
            {&W::cutAct_, &W::copyAct_, &W::pasteAct_, &W::deleteAct_, &W::editAct_},
            &W::showBarEditAct_, "showbar_edit"},
        {&W::dbToolBar_, "DB", {&W::browseDBAct_, &W::randomDBAct_, &W::prevDBAct_, &W::nextDBAct_},
            &W::showBarDBAct_, "showbar_db"},
        {&W::exportToolBar_, "Export", {&W::exportAnimationAct_}, &W::showBarExportAct_,
            "showbar_export"},
        {&W::helpToolBar_, "Help", {&W::aboutAct_}, &W::showBarHelpAct_, "showbar_help"},
    };
    // Reference to the static vector; it stays valid after the call returns.
    return bars;
}

// Creates every action in actionTable, wires the signals, and then adds the run-time list actions.
// It must run before createMenus and createToolBars, which read the action fields it fills. It
// must also run after paletteView_ exists, because the three selection actions connect straight to
// that view. It is meant to run once: a second run would append a second degree sign to the rotate
// texts and build new actions on top of the old ones.
void HuemillMainWindow::createActions()
{
    // Rows are processed in table order, and each row writes exactly one field, so after this loop
    // every field named in the table points to a live action.
    for (const ActionRow& row : actionTable()) {
        // A null icon path selects the constructor without an icon. The paths are Qt resource
        // paths. The window is passed as parent, so the window owns and deletes each action.
        QAction* action = row.icon
            ? new QAction(QIcon(QString::fromLatin1(row.icon)), tr(row.text), this)
            : new QAction(tr(row.text), this);
        // A standard key takes precedence over key text. Standard keys map to each platform's
        // usual shortcut, and some, such as Back or Forward, may map to nothing on a given
        // platform. Key text like "Ctrl+E" is passed through tr so a translation can change it.
        if (row.standardKey != none)
            action->setShortcut(QKeySequence(QKeySequence::StandardKey(row.standardKey)));
        else if (row.keyText)
            action->setShortcut(QKeySequence(tr(row.keyText)));
        // Status tips are translated here, while the table itself holds untranslated source
        // strings.
        action->setStatusTip(tr(row.tip));
        // Only checkable rows get their initial state. In the current table, the show-bar actions
        // start checked to match tool bars that begin visible, and the two option toggles start
        // unchecked.
        if (row.checkable) {
            action->setCheckable(true);
            action->setChecked(row.checked);
        }
        // Rows with a null slot are skipped here on purpose and are connected by hand further
        // down.
        if (row.slot)
            connect(action, &QAction::triggered, this, row.slot);
        // Assigns through the row's member pointer, for example setting openImageAct_ for the
        // open-image row.
        this->*row.member = action;
    }
    // Builds "90" followed by the degree sign (U+00B0), so the rotate texts can carry the symbol
    // although the table holds plain Latin-1 strings.
    const QString degrees = QStringLiteral("90") + QChar(0x00B0);
    // The replacement runs on the already translated text and tip, so a translation without "90"
    // is left unchanged. For example, "Rotate 90 CW" becomes "Rotate 90° CW", and the tip "...
    // clockwise by 90" becomes "... clockwise by 90°".
    for (QAction* rotate : {rotateCWAct_, rotateCCWAct_}) {
        rotate->setText(rotate->text().replace(QStringLiteral("90"), degrees));
        rotate->setStatusTip(rotate->statusTip().replace(QStringLiteral("90"), degrees));
    }
    // The result is the translated word, a space, and the organization domain taken from AppInfo,
    // which lets the menu show where the link goes.
    visitAct_->setText(
        visitAct_->text() + QLatin1Char(' ') + QString::fromLatin1(AppInfo::organizationDomain));
    // Exit goes through QWidget::close rather than quitting the application directly, so the
    // window's normal close-event handling still runs.
    connect(exitAct_, &QAction::triggered, this, &QWidget::close);
    // The save slots answer their direct callers whether the file was
    // written, so they do not fit the table's slot type.
    connect(newProjectAct_, &QAction::triggered, this, &W::newProject);
    connect(saveProjectAct_, &QAction::triggered, this, &W::saveProject);
    connect(saveProjectAsAct_, &QAction::triggered, this, &W::saveProjectAs);
    connect(savePaletteAct_, &QAction::triggered, this, &W::savePalette);
    connect(savePaletteAsAct_, &QAction::triggered, this, &W::savePaletteAs);
    connect(saveImageAct_, &QAction::triggered, this, &W::saveImage);
    connect(exportPaletteToImageAct_, &QAction::triggered, this, &W::exportPaletteToImage);
    connect(exportPaletteToTextAct_, &QAction::triggered, this, &W::exportPaletteToText);
    connect(saveImageAsAct_, &QAction::triggered, this, &W::saveImageAs);
    connect(closeImageAct_, &QAction::triggered, this, &W::closeImage);
    // These three connect to the palette view rather than to the window. Qt drops the connections
    // if the view is destroyed.
    connect(selectAllAct_, &QAction::triggered, paletteView_, &PaletteView::selectAll);
    connect(selectNoneAct_, &QAction::triggered, paletteView_, &PaletteView::selectNone);
    connect(invertSelectionAct_, &QAction::triggered, paletteView_, &PaletteView::selectInvert);
    // The list actions are built after the table actions and before updateActions, so
    // updateActions can see every action, including the run-time lists.
    createListActions();
    updateActions();
}

// Builds the four action lists that menuTable inserts through List entries. Each action stores its
// value with setData, and all actions in one list share a single slot, so the data is what tells
// them apart. The palette-size actions are plain commands. The other three lists are checkable and
// start with exactly one entry checked, and checkOnly can keep them that way.
void HuemillMainWindow::createListActions()
{
    // Palette sizes offered under "Set palette size to". Each value becomes both the menu label
    // and the action data.
    for (int size :
        {2, 4, 8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 512, 768, 1024, 2048, 4096, 8192}) {
        auto* action = new QAction(QStringLiteral("%1").arg(size), this);
        action->setData(size);
        // For example, size 256 gives the tip "Set the size of the palette to 256".
        action->setStatusTip(
            QStringLiteral("%1 %2").arg(tr("Set the size of the palette to")).arg(size));
        connect(action, &QAction::triggered, this, &W::paletteSetDefaultSize);
        defaultSizeActions_.push_back(action);
    }
    // The data index 0, 1 or 2 of each action matches the format's position in this array.
    const char* copyFormats[] = {"RGB hex (#000000)", "RGB hex (000000)", "RGB ints (0, 0, 0)"};
    // The bound of 3 must match the array's length, or the loop reads past its end or leaves
    // formats out.
    for (int i = 0; i < 3; ++i) {
        auto* action = new QAction(tr(copyFormats[i]), this);
        action->setData(i);
        action->setCheckable(true);
        action->setStatusTip(
            QStringLiteral("%1 %2").arg(tr("Set color copy format to "), tr(copyFormats[i])));
        connect(action, &QAction::triggered, this, &W::settingsSetCopyFormat);
        copyFormatActions_.push_back(action);
    }
    // front() needs a non-empty list. The three fixed formats guarantee that, and the first one is
    // checked as the default.
    copyFormatActions_.front()->setChecked(true);
    std::vector<QString> names;
    // The names come from the dialog, so this submenu follows whatever actions the dialog knows
    // about. Each action's data is its index in that list.
    RGBImageOnLoadActionDialog::getActionNames(names);
    for (size_t i = 0; i < names.size(); ++i) {
        auto* action = new QAction(names[i], this);
        action->setData(qulonglong(i));
        action->setCheckable(true);
        action->setStatusTip(QStringLiteral("%1 '%2'").arg(
            tr("Set default action when opening RGB images to "), names[i]));
        connect(action, &QAction::triggered, this, &W::settingsOpenRGBImage);
        rgbOnLoadActions_.push_back(action);
    }
    // This assumes getActionNames returned at least one name; calling front() on an empty vector
    // is undefined behaviour.
    rgbOnLoadActions_.front()->setChecked(true);
    // Maximum palette sizes, from 256 up to 65536, with each value stored as the action's data.
    for (int size : {256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536}) {
        auto* action = new QAction(QStringLiteral("%1").arg(size), this);
        action->setData(size);
        action->setCheckable(true);
        action->setStatusTip(
            QStringLiteral("%1 %2").arg(tr("Set the maximum palette size to ")).arg(size));
        connect(action, &QAction::triggered, this, &W::settingsMaxPaletteSize);
        maximumSizeActions_.push_back(action);
    }
    // Index 2 in the list above is 1024, so 1024 starts as the checked maximum.
    maximumSizeActions_[2]->setChecked(true);
}

// Walks menuTable and adds one menu per row to the menu bar, storing each menu in the field the
// row names. The pointer target tracks where entries go: the top-level menu, or the submenu opened
// by the latest Begin.
void HuemillMainWindow::createMenus()
{
    for (const MenuRow& row : menuTable()) {
        QMenu* menu = menuBar()->addMenu(tr(row.title));
        // Stored right away, so other code can reach the menu through its field, such as
        // fileMenu_.
        this->*row.menu = menu;
        QMenu* target = menu;
        for (const MenuEntry& entry : row.entries) {
            switch (entry.kind) {
            case MenuEntry::Action:
                // Reads the action field now. A null field here means createActions has not run
                // yet.
                target->addAction(this->*entry.action);
                break;
            case MenuEntry::List:
                // Adds the list's current contents. Actions pushed into the vector later would not
                // appear in the menu.
                for (QAction* action : this->*entry.list)
                    target->addAction(action);
                break;
            case MenuEntry::Separator:
                target->addSeparator();
                break;
            case MenuEntry::Begin:
                // The submenu is always created under the top-level menu, never under target,
                // which is why submenus cannot nest.
                target = menu->addMenu(tr(entry.title));
                break;
            case MenuEntry::End:
                // Sends later entries back to the top-level menu. A missing End would leave the
                // rest of the row inside the submenu.
                target = menu;
                break;
            }
        }
    }
}

// Adds one tool bar per row of toolBarTable, in table order, and fills each with the row's
// actions. It reads action fields, so createActions must have run first.
void HuemillMainWindow::createToolBars()
{
    for (const ToolBarRow& row : toolBarTable()) {
        QToolBar* bar = addToolBar(tr(row.title));
        // The key becomes the bar's object name. Qt's main-window state saving uses object names
        // to tell tool bars apart.
        bar->setObjectName(QString::fromLatin1(row.settingsKey));
        for (QAction* W::*action : row.actions)
            bar->addAction(this->*action);
        // Stored so that the show-bar slots can find the bar through its field.
        this->*row.bar = bar;
    }
}

// A message shown without a timeout stays until another message replaces it.
void HuemillMainWindow::createStatusBar() { statusBar()->showMessage(tr("Ready")); }

// Flips a tool bar's visibility and then sets the action's check mark to match. The bar's own
// state decides the outcome, not the action's: QAction has already flipped its check state before
// triggered fires, so the code overwrites it with the bar's new visibility. isHidden is used
// rather than isVisible because isVisible is false for every bar until the window is shown. For
// example, a shown bar gives wasHidden false, so the bar is hidden and the action is unchecked.
void HuemillMainWindow::toggleBar(QToolBar* bar, QAction* action)
{
    const bool wasHidden = bar->isHidden();
    bar->setHidden(!wasHidden);
    action->setChecked(wasHidden);
}

// Each of these slots pairs a bar with the show-bar action listed next to it in toolBarTable. The
// bar field must already be set, so createToolBars has to run before any of them can be triggered.
void HuemillMainWindow::showBarProject() { toggleBar(projectToolBar_, showBarProjectAct_); }
void HuemillMainWindow::showBarPalette() { toggleBar(paletteToolBar_, showBarPaletteAct_); }
void HuemillMainWindow::showBarImage() { toggleBar(imageToolBar_, showBarImageAct_); }
void HuemillMainWindow::showBarUndo() { toggleBar(undoToolBar_, showBarUndoAct_); }
void HuemillMainWindow::showBarEdit() { toggleBar(editToolBar_, showBarEditAct_); }
void HuemillMainWindow::showBarDB() { toggleBar(dbToolBar_, showBarDBAct_); }
void HuemillMainWindow::showBarExport() { toggleBar(exportToolBar_, showBarExportAct_); }
void HuemillMainWindow::showBarHelp() { toggleBar(helpToolBar_, showBarHelpAct_); }

// The same toggle as toggleBar, but for the window's status bar, which is reached through
// statusBar() instead of a field.
void HuemillMainWindow::showStatusBar()
{
    const bool wasHidden = statusBar()->isHidden();
    statusBar()->setHidden(!wasHidden);
    showStatusBarAct_->setChecked(wasHidden);
}

// Gives a list radio-button behaviour by hand: only the chosen action stays checked. If chosen is
// null or not in the list, every action in the list ends up unchecked, and an empty list does
// nothing.
void HuemillMainWindow::checkOnly(const std::vector<QAction*>& list, QAction* chosen)
{
    for (QAction* action : list)
        action->setChecked(action == chosen);
}
