// Palette commands: the edit commands, the palette database steps, the
// standard palettes, the reorderings, the fill colour and size, and the
// palette commands that open a dialog.
#include "huemill/HuemillMainWindow.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "huemill/core/PaletteDB.h"
#include "huemill/dialogs/PaletteDBDialog.h"
#include "huemill/algorithms/Interpolation.h"
#include "huemill/pal_gen/ColorInterpolationDialog.h"
#include "huemill/pal_manip/PaletteSizeDialog.h"
#include "huemill/pal_manip/ShiftOrderDialog.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

// ---- edit commands ----

void HuemillMainWindow::runEditCommand(
    const std::function<bool()>& viewSlot, const QString& macroName)
{
    const Palette<unsigned int> before = paletteView_->getPalette();
    // The view reports its change through the live route, which marks the
    // palette modified; the marks are put back first, so that the record
    // keeps the real ones and an edit that changed nothing (a cancelled
    // colour dialog) leaves them, the title and the history as they were.
    const bool keptPaletteModified = paletteModified_;
    const bool keptImageModified = imageModified_;
    if (!viewSlot())
        return;
    paletteModified_ = keptPaletteModified;
    imageModified_ = keptImageModified;
    if (paletteView_->getPalette() == before) {
        updateWindowTitle();
        updateActions();
        return;
    }
    changePalette(
        before, paletteView_->getPalette(), paletteFormat_, paletteFileName_, true, true, false);
    updateProperties(imageFileName_);
    recordMacroAction(macroName, QString(), QString());
    updateActions();
}

void HuemillMainWindow::cut()
{
    runEditCommand([this] { return paletteView_->cut_remove(true); }, QStringLiteral("cut"));
}

void HuemillMainWindow::copy()
{
    paletteView_->copy();
    recordMacroAction(QStringLiteral("copy"), QString(), QString());
    updateActions();
}

void HuemillMainWindow::paste()
{
    runEditCommand([this] { return paletteView_->paste(); }, QStringLiteral("paste"));
}

void HuemillMainWindow::replace()
{
    runEditCommand([this] { return paletteView_->replace(); }, QStringLiteral("replace"));
}

void HuemillMainWindow::deleteA()
{
    runEditCommand([this] { return paletteView_->deleteA(); }, QStringLiteral("delete"));
}

void HuemillMainWindow::edit()
{
    runEditCommand([this] { return paletteView_->edit(); }, QStringLiteral("edit"));
}

// ---- standard palettes ----

void HuemillMainWindow::paletteGenerateGrayScale()
{
    setPalette(Palette<unsigned int>::createGray256(), 0, QString(), true, true, false);
    recordMacroAction(QStringLiteral("palette_generate_grayscale"), QString(), QString());
}

void HuemillMainWindow::paletteGenerateExtendedGrayScale()
{
    setPalette(Palette<unsigned int>::createExtendedGray(), 0, QString(), true, true, false);
    recordMacroAction(QStringLiteral("palette_generate_extgrayscale"), QString(), QString());
}

void HuemillMainWindow::paletteGenerateHueRot256()
{
    setPalette(Palette<unsigned int>::createHueRot256(), 0, QString(), true, true, false);
    recordMacroAction(QStringLiteral("palette_generate_huerot256"), QString(), QString());
}

void HuemillMainWindow::paletteGenerateHueRot1024()
{
    setPalette(Palette<unsigned int>::createHueRot1024(), 0, QString(), true, true, false);
    recordMacroAction(QStringLiteral("palette_generate_huerot1024"), QString(), QString());
}

// ---- reorderings and interpolation ----

void HuemillMainWindow::paletteOrderInvert()
{
    // The reversed palette carries no hints; file name, format and the
    // modified flags stay, so reversing does not mark the palette modified.
    const Palette<unsigned int>& current = paletteView_->getPalette();
    Palette<unsigned int> reversed;
    reversed.colors.assign(current.colors.rbegin(), current.colors.rend());
    recordMacroAction(QStringLiteral("palette_invert_order"), QString(), QString());
    setPalette(reversed, paletteFormat_, paletteFileName_, paletteModified_, imageModified_, false);
}

void HuemillMainWindow::paletteAppendMirrored()
{
    Palette<unsigned int> mirrored = paletteView_->getPalette();
    const std::vector<RGBAColor<unsigned int>> forward = mirrored.colors;
    mirrored.colors.insert(mirrored.colors.end(), forward.rbegin(), forward.rend());
    setPalette(mirrored, paletteFormat_, paletteFileName_, true, true, false);
}

void HuemillMainWindow::paletteInterpolateSelected()
{
    Palette<unsigned int> result = paletteView_->getPalette();
    if (interpolateSelected(result, paletteView_->getSelectedSorted()))
        setPalette(result, paletteFormat_, paletteFileName_, true, true, false);
}

void HuemillMainWindow::paletteInterpolateSelectedExt()
{
    const std::vector<std::pair<int, int>> ticks
        = interpolationTicks(paletteView_->getPalette(), paletteView_->getSelection());
    if (ticks.empty())
        return;
    ColorInterpolationDialog dialog(this, &database_, maximumPaletteSize_);
    dialog.setTicks(ticks);
    execPaletteDialog(&dialog);
}

void HuemillMainWindow::paletteOrderShift()
{
    ShiftOrderDialog dialog(this, &database_, paletteView_->getPalette());
    execPaletteDialog(&dialog);
}

void HuemillMainWindow::paletteSetSize()
{
    const Palette<unsigned int> source = paletteView_->getPalette();
    PaletteSizeDialog dialog(
        this, &database_, source, paletteView_->getFillColor(), maximumPaletteSize_);
    execPaletteDialog(&dialog);
}

// ---- the palette database ----

void HuemillMainWindow::paletteBrowseDB()
{
    if (!paletteDB_)
        return;
    PaletteDBDialog dialog(this, paletteDB_);
    if (execPaletteDialog(&dialog)) {
        paletteDBIndex_ = paletteDB_->findByName(
            paletteView_->getPalette().getHint(Palette<unsigned int>::HINT_NAME));
    }
}

void HuemillMainWindow::showDBPalette(int index)
{
    paletteDBIndex_ = index;
    setPalette(paletteDB_->at(index), paletteFormat_, paletteFileName_, true, true, false);
}

namespace {

// The current database index as the steps see it: an index outside the
// database (from an older project, say) counts as none (-1).
int stepStart(int index, int size) { return index >= -1 && index < size ? index : -1; }

} // namespace

// An empty database has nothing to step to: the steps do nothing then.
void HuemillMainWindow::paletteNextDB()
{
    const int n = paletteDB_ ? paletteDB_->size() : 0;
    if (n == 0)
        return;
    const int current = stepStart(paletteDBIndex_, n);
    showDBPalette(current == n - 1 ? 0 : current + 1);
}

void HuemillMainWindow::palettePrevDB()
{
    const int n = paletteDB_ ? paletteDB_->size() : 0;
    if (n == 0)
        return;
    const int current = stepStart(paletteDBIndex_, n);
    showDBPalette(current <= 0 ? n - 1 : current - 1);
}

void HuemillMainWindow::paletteRandomDB()
{
    const int n = paletteDB_ ? paletteDB_->size() : 0;
    if (n == 0)
        return;
    // rand() reaches 2^31 - 1 here; the draw takes its low 15 bits, so that
    // r / 2^15 stays below 1 and the index inside the database.
    const int r = std::rand() & 0x7FFF;
    const float fraction = static_cast<float>(r * std::ldexp(1.0, -15));
    const int index = static_cast<int>(fraction * static_cast<float>(n));
    showDBPalette(std::min(index, n - 1));
}

// ---- fill colour and size ----

void HuemillMainWindow::paletteSetDefaultColor()
{
    const RGBAColor<unsigned int> kept = paletteView_->getFillColor();
    const QColor initial(
        int((kept.r >> 8) & 0xFF), int((kept.g >> 8) & 0xFF), int((kept.b >> 8) & 0xFF), 255);
    const QColor chosen = Prompts::current().getColor(this, initial, QString(), {});
    if (!chosen.isValid()) {
        paletteView_->setFillColor(kept);
        return;
    }
    paletteView_->setFillColor(RGBAColor<unsigned int>(unsigned(chosen.red()) << 8,
        unsigned(chosen.green()) << 8, unsigned(chosen.blue()) << 8, 65535));
    updateDefaultColorIcon();
    recordMacroAction(QStringLiteral("palette_set_default_color"), chosen.name(), QString());
}

void HuemillMainWindow::updateDefaultColorIcon()
{
    const RGBAColor<unsigned int>& fill = paletteView_->getFillColor();
    const QColor color(
        int((fill.r >> 8) & 0xFF), int((fill.g >> 8) & 0xFF), int((fill.b >> 8) & 0xFF), 255);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setBrush(QBrush(color, Qt::SolidPattern));
        painter.setPen(color);
        painter.drawRect(1, 1, 14, 14);
    }
    setDefaultColorAct_->setIcon(QIcon(pixmap));
}

void HuemillMainWindow::paletteSetDefaultSize()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int size = action->data().toInt();
    if (size < 0)
        return;
    const Palette<unsigned int> before = paletteView_->getPalette();
    paletteView_->setPaletteSize(static_cast<size_t>(size));
    recordMacroAction(QStringLiteral("palette_set_default_size"),
        QString::number(paletteView_->getPalette().colors.size()), QString());
    changePalette(
        before, paletteView_->getPalette(), paletteFormat_, paletteFileName_, true, true, false);
}
