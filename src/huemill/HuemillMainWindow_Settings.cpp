// What the window keeps between runs, its title, and which actions are enabled.
#include "huemill/HuemillMainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

#include "huemill/core/AppInfo.h"
#include "huemill/core/ImageLabel.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"

using W = HuemillMainWindow;

namespace {

// Stored values are outside input: these bound what reaches the view and the
// action lists.
constexpr int rgbOnLoadActionCount = 10;
// readSettings takes a stored "palettesize" only within 0..65536 and otherwise leaves the view's
// size alone; the value is compared as a long long before it is narrowed to size_t, so a huge or
// negative stored number is never narrowed.
constexpr long long largestStoredPaletteSize = 65536;

} // namespace

// Everything the enabling rules look at, gathered once per update.
struct HuemillMainWindow::ActionState {
    // Each field is filled afresh by updateActions before any rule looks at it; the defaults
    // describe a window with no image and nothing selected.
    bool image = false;
    bool rgb = false;
    bool continuous = false;
    int mode = HMImage::MODE_NONE;
    bool imageModified = false;
    bool paletteModified = false;
    int selected = 0;
    bool clipboard = false;
    bool fixed = false;
    bool canUndo = false;
    bool canRedo = false;
    double scale = 1.0;
    long long width = 0; // of the label's pixmap
    long long height = 0;
    // Also true when there is no image, because the mode is then MODE_NONE; so the palette actions
    // stay usable with no image open, and only an RGB image hides and disables them.
    bool notRGB() const { return !rgb; }
};

// Each rule pairs a test on ActionState with a list of action members and a list of members that
// are vectors of actions; updateActions applies the rules in order, so an action listed under two
// rules would end with the later rule's result.
const std::vector<W::EnableRule>& W::enableRules()
{
    using S = const ActionState&;
    // Built once, on first use; the entries are pointers to members rather than actions, so the
    // one table works for whichever window calls it.
    static const std::vector<EnableRule> rules = {
        {[](S s) { return s.image; },
            {&W::saveImageAsAct_, &W::closeImageAct_, &W::printImageAct_, &W::convertAct_,
                &W::toGrayscaleAct_, &W::toExtendedGrayscaleAct_, &W::quantisizeAct_,
                &W::mirrorHorizontallyAct_, &W::mirrorVerticallyAct_, &W::rotateCWAct_,
                &W::rotateCCWAct_, &W::normalSizeAct_},
            {}},
        {[](S s) { return s.image && s.imageModified; }, {&W::saveImageAct_}, {}},
        {[](S s) { return s.image && !s.continuous; }, {&W::toContinuousGrayscaleAct_}, {}},
        {[](S s) { return s.rgb; },
            {&W::toIndexedLastPaletteAct_, &W::toContinuousLastPaletteAct_,
                &W::toIndexed32bitIntAct_},
            {}},
        {[](S s) { return s.image && s.mode != HMImage::MODE_INDEXED_8BIT; },
            {&W::toIndexed8bitAct_}, {}},
        {[](S s) {
             // With no image the mode is MODE_NONE, so this test is false and nothing is offered
             // for conversion.
             return s.mode == HMImage::MODE_INDEXED_8BIT || s.mode == HMImage::MODE_INDEXED_32BIT;
         },
            {&W::toContinuousAct_}, {}},
        {[](S s) { return s.continuous; }, {&W::interpolateEntriesAct_}, {}},
        {[](S s) { return s.image && s.notRGB(); }, {&W::exportAnimationAct_}, {}},
        {[](S s) { return s.notRGB(); },
            {&W::savePaletteAsAct_, &W::exportPaletteToImageAct_, &W::exportPaletteToTextAct_,
                &W::printPaletteAct_, &W::copyAct_, &W::selectAllAct_, &W::selectNoneAct_,
                &W::invertSelectionAct_, &W::selectPatternAct_, &W::loadSelectionAct_,
                &W::browseDBAct_, &W::randomDBAct_, &W::prevDBAct_, &W::nextDBAct_,
                &W::grayscaleAct_, &W::extendedGrayscaleAct_, &W::rainbow256Act_,
                &W::rainbow1024Act_, &W::generateInterpolationAct_, &W::generateCosiniAct_,
                &W::persianRasterAct_, &W::repetitionPatternAct_, &W::brightnessContrastAct_,
                &W::hueSaturationValueAct_, &W::tintAct_, &W::gradientTintAct_, &W::blurAct_,
                &W::sharpenAct_, &W::invertOrderAct_, &W::shiftOrderAct_, &W::setSizeAct_,
                &W::setDefaultColorAct_, &W::fixSizeAct_},
            {&W::defaultSizeActions_}},
        {[](S s) { return s.notRGB() && s.paletteModified; }, {&W::savePaletteAct_}, {}},
        {[](S s) { return s.notRGB() && s.selected >= 1; },
            {&W::cutAct_, &W::deleteAct_, &W::editAct_, &W::saveSelectionAct_,
                &W::interpolateSelectedExtAct_},
            {}},
        {[](S s) { return s.notRGB() && s.selected >= 2; }, {&W::interpolateSelectedAct_}, {}},
        {[](S s) { return s.notRGB() && s.clipboard; }, {&W::pasteAct_}, {}},
        {[](S s) { return s.notRGB() && s.selected >= 1 && s.clipboard; }, {&W::replaceAct_}, {}},
        {[](S s) { return s.notRGB() && !s.fixed; }, {&W::appendMirroredAct_}, {}},
        {[](S s) { return s.notRGB() && !s.continuous; }, {&W::sortColorsAct_}, {}},
        {[](S s) { return s.canUndo; }, {&W::undoAct_}, {}},
        {[](S s) { return s.canRedo; }, {&W::redoAct_}, {}},
        {[](S s) { return s.canUndo || s.canRedo; }, {&W::clearHistoryAct_}, {}},
        {[](S s) {
             // The next zoom step is capped at maximumScale before the pixel budget is checked.
             // Just below the maximum, the scale tested is therefore the maximum itself and not
             // the overshoot, so the last step up stays available when it fits.
             return s.image && s.scale < W::maximumScale
                 && W::withinPixelBudget(
                     s.width, s.height, std::min(s.scale * W::zoomInFactor, W::maximumScale));
         },
            {&W::zoomInAct_}, {}},
        {[](S s) { return s.image && s.scale > W::minimumScale; }, {&W::zoomOutAct_}, {}},
    };
    // The same static table is returned on every call.
    return rules;
}

// Call after any change to the image, the palette, the selection, the clipboard, the undo history
// or the scale, because each of these feeds one of the tests.
void HuemillMainWindow::updateActions()
{
    ActionState s;
    s.image = image_ != nullptr;
    s.mode = image_ ? image_->getMode() : HMImage::MODE_NONE;
    s.rgb = s.mode == HMImage::MODE_RGB;
    s.continuous = s.mode == HMImage::MODE_CONTINUOUS;
    s.imageModified = imageModified_;
    s.paletteModified = paletteModified_;
    // Counts the selected entries; cut, delete and edit need 1, and interpolating the selection
    // needs 2.
    s.selected = static_cast<int>(paletteView_->getSelection().size());
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Paste is offered for a plain colour or for the view's own palette MIME type; with no
    // clipboard data at all, mime is null and paste stays off.
    s.clipboard = mime && (mime->hasColor() || mime->hasFormat(PaletteView::getMimeType()));
    s.fixed = paletteView_->isFixedSize();
    s.canUndo = undoSystem_.canUndo();
    s.canRedo = undoSystem_.canRedo();
    s.scale = scale_;
    // Without an image this is a null pixmap with size 0×0, so the zoom rule's size check gets
    // zeros.
    const QPixmap pixmap = myImageLabel_->pixmap(Qt::ReturnByValue);
    s.width = pixmap.width();
    s.height = pixmap.height();

    // The palette view is hidden while an RGB image is open, matching the rules that disable the
    // palette actions.
    paletteView_->setPaletteVisible(s.notRGB());
    for (const EnableRule& rule : enableRules()) {
        const bool enabled = rule.test(s);
        // Each member pointer is resolved against this window, so the shared table drives this
        // window's own actions.
        for (QAction* W::*action : rule.actions)
            (this->*action)->setEnabled(enabled);
        for (std::vector<QAction*> W::*list : rule.lists)
            for (QAction* action : this->*list)
                action->setEnabled(enabled);
    }
}

// Example: palette "a.pal", modified, and image "b.png", not modified, give "a.pal* / b.png - "
// and the application name; when either file name is empty, its part is empty but the " / " stays.
void HuemillMainWindow::updateWindowTitle()
{
    QString title = QFileInfo(paletteFileName_).fileName();
    if (paletteModified_)
        title += QLatin1Char('*');
    title += QStringLiteral(" / ") + QFileInfo(imageFileName_).fileName();
    if (imageModified_)
        title += QLatin1Char('*');
    title += QStringLiteral(" - ") + QString::fromLatin1(AppInfo::applicationName);
    // Qt reads "[*]" in a title as the place of a modified mark and removes
    // it; doubled, it stands for itself, so a file name shows as it is.
    setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

// Each key is applied only when it is stored, so a missing key keeps the value the window was
// built with; when the window is maximized, the stored pos and size are not used.
void HuemillMainWindow::readSettings()
{
    QSettings settings;
    if (settings.value(QStringLiteral("maximized")).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        if (settings.contains(QStringLiteral("pos")))
            move(settings.value(QStringLiteral("pos")).toPoint());
        if (settings.contains(QStringLiteral("size")))
            resize(settings.value(QStringLiteral("size")).toSize());
    }
    // The flag is not applied here but handed to setSettings further down, together with the
    // maximum size; if it is not stored, the action's current check state is used.
    const bool fixedSize = settings.contains(QStringLiteral("fixpalettesize"))
        ? settings.value(QStringLiteral("fixpalettesize")).toBool()
        : fixSizeAct_->isChecked();
    if (settings.contains(QStringLiteral("interpolateentries")))
        interpolateEntriesAct_->setChecked(
            settings.value(QStringLiteral("interpolateentries")).toBool());
    if (settings.contains(QStringLiteral("palettesize"))) {
        const long long size = settings.value(QStringLiteral("palettesize")).toLongLong();
        if (size >= 0 && size <= largestStoredPaletteSize)
            paletteView_->setPaletteSize(static_cast<size_t>(size));
    }
    // For each toolbar, its visibility and the check mark of its show action are set from the same
    // stored value, so the two agree.
    for (const ToolBarRow& row : toolBarTable()) {
        const QString key = QString::fromLatin1(row.settingsKey);
        if (!settings.contains(key))
            continue;
        const bool shown = settings.value(key).toBool();
        (this->*row.bar)->setHidden(!shown);
        (this->*row.showAction)->setChecked(shown);
    }
    if (settings.contains(QStringLiteral("showbar_status"))) {
        const bool shown = settings.value(QStringLiteral("showbar_status")).toBool();
        statusBar()->setHidden(!shown);
        showStatusBarAct_->setChecked(shown);
    }
    if (settings.contains(QStringLiteral("rgb_onload_action"))) {
        const int action = settings.value(QStringLiteral("rgb_onload_action")).toInt();
        // A stored value outside 0..9 falls back to 0, which keeps the index into
        // rgbOnLoadActions_ within that range; exactly one of those actions is then left checked.
        rgbOnLoadAction_ = action >= 0 && action < rgbOnLoadActionCount ? action : 0;
        checkOnly(rgbOnLoadActions_, rgbOnLoadActions_[size_t(rgbOnLoadAction_)]);
    }
    if (settings.contains(QStringLiteral("maximum_palette_size"))) {
        const int maximum = settings.value(QStringLiteral("maximum_palette_size")).toInt();
        // A stored maximum below 1 is ignored. Otherwise the member, the menu check marks and the
        // view's limit are all set together, so that they agree.
        if (maximum >= 1) {
            maximumPaletteSize_ = maximum;
            for (QAction* action : maximumSizeActions_)
                action->setChecked(action->data().toInt() == maximum);
            paletteView_->setMaxPaletteSize(maximum);
        }
    }
    // Runs after the fixed-size flag and the maximum have both been read, so the two are applied
    // together, with the selection as the view has it.
    setSettings(paletteView_->getSelection(), fixedSize, maximumPaletteSize_, true);
    QString header, entry, divider, footer;
    paletteView_->getTextFormat(header, entry, divider, footer);
    // A missing key leaves that part of the view's current text format in place, so the stored
    // keys override only their own parts.
    const auto readText = [&settings](const char* key, QString& value) {
        if (settings.contains(QString::fromLatin1(key)))
            value = settings.value(QString::fromLatin1(key)).toString();
    };
    readText("pal_clipboard_header", header);
    readText("pal_clipboard_entry", entry);
    readText("pal_clipboard_divider", divider);
    readText("pal_clipboard_footer", footer);
    paletteView_->setTextFormat(header, entry, divider, footer);
    if (settings.contains(QStringLiteral("col_clipboard"))) {
        int format = settings.value(QStringLiteral("col_clipboard")).toInt();
        // A stored index outside the copy-format menu falls back to 0, so exactly one menu entry
        // ends up checked.
        if (format < 0 || format >= static_cast<int>(copyFormatActions_.size()))
            format = 0;
        paletteView_->setSingleColorFormat(format);
        for (QAction* action : copyFormatActions_)
            action->setChecked(action->data().toInt() == format);
    }
}

// The size is stored only when the window is not maximized. readSettings skips pos and size for a
// maximized window, so the last normal size from an earlier run is kept for when the window is
// restored.
void HuemillMainWindow::writeSettings()
{
    QSettings settings;
    const bool maximized = isMaximized();
    settings.setValue(QStringLiteral("pos"), pos());
    if (!maximized)
        settings.setValue(QStringLiteral("size"), size());
    settings.setValue(QStringLiteral("maximized"), maximized);
    settings.setValue(QStringLiteral("fixpalettesize"), fixSizeAct_->isChecked());
    settings.setValue(QStringLiteral("interpolateentries"), interpolateEntriesAct_->isChecked());
    // Stored as an int and read back as a long long, bounded to 0..65536.
    settings.setValue(QStringLiteral("palettesize"), int(paletteView_->getPalette().colors.size()));
    for (const ToolBarRow& row : toolBarTable())
        settings.setValue(
            QString::fromLatin1(row.settingsKey), (this->*row.showAction)->isChecked());
    settings.setValue(QStringLiteral("showbar_status"), showStatusBarAct_->isChecked());
    settings.setValue(QStringLiteral("rgb_onload_action"), rgbOnLoadAction_);
    settings.setValue(QStringLiteral("maximum_palette_size"), maximumPaletteSize_);
    QString header, entry, divider, footer;
    paletteView_->getTextFormat(header, entry, divider, footer);
    settings.setValue(QStringLiteral("pal_clipboard_header"), header);
    settings.setValue(QStringLiteral("pal_clipboard_entry"), entry);
    settings.setValue(QStringLiteral("pal_clipboard_divider"), divider);
    settings.setValue(QStringLiteral("pal_clipboard_footer"), footer);
    settings.setValue(QStringLiteral("col_clipboard"), paletteView_->getSingleColorFormat());
}
