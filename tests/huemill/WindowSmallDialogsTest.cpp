// The sorting, selection-pattern and RGB-on-load dialogs through the real
// window: each opened by its menu command (the last by opening an RGB file),
// answered inside its own event loop, and the window's image, palette,
// selection and undo history read after.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QTimer>

#include <memory>
#include <set>
#include <string>

#include "MainWindowFixture.h"
#include "huemill/core/ImageLabel.h"
#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"
#include "huemill/dialogs/SelectionPatternDialog.h"
#include "huemill/pal_manip/SortColorsDialog.h"
#include "support/ImagePalette.h"
#include "support/ModalResponder.h"
#include "support/PaletteBuilders.h"
#include "support/ScriptedPrompts.h"
#include "support/SettingsBar.h"
#include "utils/image/HMImage.h"
#include "utils/qt/widgets/DialogSettingsIO.h"
#include "utils/qt/widgets/QCombinedSliderSpin.h"

namespace {

using hmtest::barCombo;

using hmtest::imagePalette;
using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// 16 entries whose reds are all different and out of order.
Palette16 unsortedReds()
{
    // Each red is (i * 7 + 3) % 16 * 16 + 5. Since 7 and 16 share no factor, (i * 7 + 3) % 16
    // visits all of 0..15 once. So the reds are distinct, and for i = 0, 1, 2 they are 53, 165 and
    // 21: out of order, so a sort by red must move entries.
    Palette16 p;
    for (unsigned i = 0; i < 16; ++i)
        p.colors.push_back(hmtest::rgb8((i * 7 + 3) % 16 * 16 + 5, (i * 53) & 255, 255 - i * 9));
    return p;
}

// A 16 x 8 image of 8-bit indices that uses every entry in no simple order.
HMImage* indexedPicture(const Palette16& palette)
{
    // Each row of (x * 5 + y * 3) % 16 hits every index once, because 5 and 16 share no factor.
    // Row 0 reads 0, 5, 10, 15, 4, 9 and so on, so every palette entry is in use and no run of
    // pixels is in palette order.
    auto* px = new unsigned char[16 * 8];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            px[y * 16 + x] = static_cast<unsigned char>((x * 5 + y * 3) % 16);
    }
    return new HMImage(16, 8, HMImage::MODE_INDEXED_8BIT, px, palette);
}

// Converts the indexed picture to ARGB32 so that images compare by visible colour rather than by
// index. After a sort the indices must change while this result stays the same.
QImage shownColors(const HMImage* image)
{
    return image->getQImage()->convertToFormat(QImage::Format_ARGB32);
}

// Answers every RGB-on-load dialog that opens while it lives with Cancel and
// counts them: a load that should ask nothing cannot hang the test.
class UnexpectedOnLoadDialogs {
public:
    // Polls every 20 ms instead of waiting for a signal, so a dialog opened inside a nested modal
    // loop is still seen and rejected. The timer is a member, so polling stops when the object is
    // destroyed.
    UnexpectedOnLoadDialogs()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<RGBImageOnLoadActionDialog*>(w);
                if (d && d->isVisible()) {
                    ++count;
                    d->reject();
                }
            }
        });
        timer_.start(20);
    }
    // How many dialogs the timer found visible and rejected; the tests expect 0.
    int count = 0;

private:
    QTimer timer_;
};

class WindowSmallDialogsTest : public MainWindowFixture {
protected:
    // Saves under the fixture's home_ folder. A failed save is reported through EXPECT_TRUE, but
    // the path is still returned so the test goes on and fails at the open instead.
    QString writePicture(const QString& name, const QImage& picture)
    {
        const QString fileName = home_.filePath(name);
        EXPECT_TRUE(picture.save(fileName, "PNG"));
        return fileName;
    }
};

TEST_F(WindowSmallDialogsTest, SortingByRedRenumbersThePixelsSoThePictureStaysAndUndoRestores)
{
    HuemillMainWindow& w = open();
    const Palette16 source = unsortedReds();
    // History is cleared after the image is placed, so the later undo count of 1 covers only the
    // sort.
    w.setImage(indexedPicture(source), "/x/p.gif", false, false);
    w.clearHistory();
    ASSERT_EQ(w.getPaletteView()->getPalette().colors, source.colors);
    // Takes a copy of the index image as it is now, so it can be compared after the window
    // replaces or renumbers its image.
    const QImage indicesBefore = *w.getImage()->getQImage();
    const QImage colors = shownColors(w.getImage());
    // Snapshot of what the label actually shows on screen, checked against the label again after
    // the sort.
    const QImage label = w.getImageLabel()->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(label.isNull());

    Palette16 preview;
    std::vector<int> map;
    // The responder runs this lambda once the modal dialog is up, inside the dialog's own event
    // loop. Everything read here is the live preview, and indexMap has to be copied before
    // accept() closes the dialog.
    hmtest::ModalResponder<SortColorsDialog> sort([&](SortColorsDialog* d) {
        EXPECT_EQ(d->mode->currentIndex(), 0); // RGB
        // With mode 0 (RGB), putting the first weight at 100 gives the red-ascending order that
        // the checks below require.
        d->weights[0]->setValue(100);
        preview = w.getPaletteView()->getPalette();
        // The preview reorders the view only; the picture keeps its palette.
        EXPECT_EQ(imagePalette(w.getImage()).colors, source.colors);
        map = d->indexMap;
        d->accept();
    });
    // trigger() returns only after the modal dialog closes. answered() then proves that the lambda
    // ran rather than the dialog being closed some other way.
    action("Sort colors...")->trigger();
    ASSERT_TRUE(sort.answered());

    // Sorted by red, ascending; the map sends each source entry to its place.
    ASSERT_EQ(preview.colors.size(), 16u);
    // The check is strict because every red in unsortedReds is distinct.
    for (size_t i = 1; i < preview.colors.size(); ++i)
        EXPECT_LT(preview.colors[i - 1].r, preview.colors[i].r) << "entry " << i;
    ASSERT_EQ(map.size(), 16u);
    // map[i] is the new position of source entry i. Because each red is r * 16 + 5 with r = (i * 7
    // + 3) % 16, the sorted position of entry i is that r. For example, entry 5 (red 101) goes to
    // 6.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(preview.colors[size_t(map[i])], source.colors[i]) << "source entry " << i;
    EXPECT_NE(preview.colors, source.colors);

    ASSERT_NE(w.getImage(), nullptr);
    ASSERT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, preview.colors);
    EXPECT_EQ(imagePalette(w.getImage()).colors, preview.colors);
    const QImage* indices = w.getImage()->getQImage();
    // Every pixel must carry its old index passed through the map. Pixel (1,0) held index 5 and
    // must now hold map[5] = 6, which points at the same colour.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(indices->pixelIndex(x, y), map[size_t(indicesBefore.pixelIndex(x, y))])
                << x << "," << y;
        }
    }
    // The picture looks as it did, pixel for pixel, in the image and on screen.
    EXPECT_EQ(shownColors(w.getImage()), colors);
    EXPECT_EQ(w.getImageLabel()->pixmap(Qt::ReturnByValue).toImage(), label);
    EXPECT_EQ(w.getImageFileName(), "/x/p.gif");

    // Palette and renumbered image are one step.
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    // One undo must put back both the original palette and the original index bytes, compared
    // whole against the earlier copy.
    w.undo();
    EXPECT_FALSE(w.getUndoSystem().canUndo());
    EXPECT_EQ(w.getPaletteView()->getPalette().colors, source.colors);
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(imagePalette(w.getImage()).colors, source.colors);
    EXPECT_EQ(*w.getImage()->getQImage(), indicesBefore);
    EXPECT_EQ(shownColors(w.getImage()), colors);
}

TEST_F(WindowSmallDialogsTest, PatternPresetTwoSelectsEveryOtherEntryAsOneStepAndCancelRestores)
{
    HuemillMainWindow& w = open();
    w.setPalette(unsortedReds(), 0, QString(), false, false, false);
    // A selection that differs from the pattern's result, so that both the preview and the restore
    // can be seen.
    const std::set<int> kept {0, 4, 5};
    w.setSettings(kept, false, w.getMaximumPaletteSize(), false);
    w.clearHistory();
    ASSERT_EQ(w.getPaletteView()->getSelection(), kept);

    const std::set<int> odd {1, 3, 5, 7, 9, 11, 13, 15};
    // Cancel runs first on the same window. It must leave selection and history untouched, so the
    // OK round starts from the same kept set with an empty history.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::set<int> previewed;
        hmtest::ModalResponder<SelectionPatternDialog> pattern([&](SelectionPatternDialog* d) {
            QComboBox* presets = barCombo(d);
            // findText returns -1 when the preset name is missing, which would clear the combo.
            // The ASSERT below stops the round there instead of testing an empty choice.
            presets->setCurrentIndex(presets->findText("Predefined #2"));
            ASSERT_EQ(presets->currentText(), "Predefined #2");
            // The dialog previews its pattern on the palette view while it is still open. That is
            // why the view is read here rather than after the dialog closes.
            previewed = w.getPaletteView()->getSelection();
            EXPECT_EQ(d->getSelection(), odd);
            if (ok)
                d->accept();
            else
                d->reject();
        });
        action("Selection pattern...")->trigger();
        ASSERT_TRUE(pattern.answered());
        EXPECT_EQ(previewed, odd);
        // After Cancel, the view and the window's own selection must both be back to kept, with no
        // undo step recorded.
        if (!ok) {
            EXPECT_EQ(w.getPaletteView()->getSelection(), kept);
            EXPECT_EQ(w.getSelection(), kept);
            EXPECT_EQ(w.getUndoSystem().count(), 0);
            continue;
        }
        EXPECT_EQ(w.getPaletteView()->getSelection(), odd);
        EXPECT_EQ(w.getSelection(), odd);
        EXPECT_EQ(w.getUndoSystem().count(), 1);
        // Accepting stores the chosen preset's text under this settings key.
        EXPECT_EQ(QSettings().value("dialog_selectionpattern_preset").toString(), "Predefined #2");
        w.undo();
        EXPECT_EQ(w.getPaletteView()->getSelection(), kept);
        EXPECT_EQ(w.getSelection(), kept);
        EXPECT_FALSE(w.getUndoSystem().canUndo());
    }
}

TEST_F(WindowSmallDialogsTest, AnRgbLoadAsksOnceConvertsToGrayAndRemembersTheAnswer)
{
    HuemillMainWindow& w = open();
    // Index 0 is the "Ask..." action, which is checked by default. It is what makes an RGB load
    // open the dialog at all.
    ASSERT_EQ(w.getRgbOnLoadAction(), 0);
    ASSERT_TRUE(w.getRgbOnLoadActions()[0]->isChecked());
    EXPECT_EQ(w.getRgbOnLoadActions()[0]->text(), "Ask...");

    // A 2 x 1 RGB picture with one coloured and one white pixel, so that the gray conversion can
    // be checked per pixel.
    QImage first(2, 1, QImage::Format_RGB32);
    first.setPixel(0, 0, qRgb(30, 60, 90));
    first.setPixel(1, 0, qRgb(255, 255, 255));
    const QString firstFile = writePicture("first.png", first);

    QStringList offered;
    // The file dialog's answer must be queued before the trigger, because the open prompts
    // synchronously.
    prompts_.answer(ScriptedPrompts::openFile(firstFile));
    // The lambda collects every offered choice, picks grayscale, and ticks the only check box,
    // which makes the answer remembered for later loads.
    hmtest::ModalResponder<RGBImageOnLoadActionDialog> ask([&](RGBImageOnLoadActionDialog* d) {
        auto* combo = d->findChild<QComboBox*>();
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        combo->setCurrentIndex(combo->findText("Convert to 8bit grayscale"));
        d->findChild<QCheckBox*>()->setChecked(true);
        d->accept();
    });
    action("&Open image...")->trigger();
    ASSERT_TRUE(ask.answered());
    // The dialog offers 9 actions but not "Ask...", since asking is not an answer to itself.
    EXPECT_EQ(offered.size(), 9);
    EXPECT_FALSE(offered.contains("Ask..."));

    ASSERT_NE(w.getImage(), nullptr);
    ASSERT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(imagePalette(w.getImage()).colors, Palette16::createGray256().colors);
    // Both this value and the 120 below equal the plain mean of the three channels, for example
    // (30 + 60 + 90) / 3 = 60. White maps to 255 on the 256-gray palette.
    EXPECT_EQ(w.getImage()->getQImage()->pixelIndex(0, 0), 60);
    EXPECT_EQ(w.getImage()->getQImage()->pixelIndex(1, 0), 255);
    EXPECT_EQ(w.getImageFileName(), firstFile);
    // The remembered answer becomes action 3, and exactly one of the menu's actions stays checked.
    EXPECT_EQ(w.getRgbOnLoadAction(), 3);
    for (size_t i = 0; i < w.getRgbOnLoadActions().size(); ++i)
        EXPECT_EQ(w.getRgbOnLoadActions()[i]->isChecked(), i == 3) << "action " << i;
    // The conversion is a step of its own after the load.
    ASSERT_TRUE(w.getUndoSystem().canUndo());
    // Undo returns to the RGB image as loaded. Redo applies the conversion again, which the second
    // load then builds on.
    w.undo();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    w.redo();
    ASSERT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);

    // The next RGB file is converted without a question (the converted
    // picture is unsaved, so the window first asks about that).
    QImage second(1, 2, QImage::Format_RGB32);
    // A 1 x 2 picture with a black pixel and a coloured one. Its expected gray 120 is again the
    // mean of 90, 120 and 150.
    second.setPixel(0, 0, qRgb(0, 0, 0));
    second.setPixel(0, 1, qRgb(90, 120, 150));
    const QString secondFile = writePicture("second.png", second);
    // Answers are queued in the order the window asks. First the warning about the unsaved
    // converted picture is answered with Discard, then the file dialog.
    prompts_.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    prompts_.answer(ScriptedPrompts::openFile(secondFile));
    {
        // Scoped so its timer stops right after the open. A hang or an unexpected question shows
        // up as a non-zero count rather than a stuck test.
        UnexpectedOnLoadDialogs unexpected;
        action("&Open image...")->trigger();
        EXPECT_EQ(unexpected.count, 0);
    }
    ASSERT_NE(w.getImage(), nullptr);
    ASSERT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(w.getImage()->getQImage()->pixelIndex(0, 0), 0);
    EXPECT_EQ(w.getImage()->getQImage()->pixelIndex(0, 1), 120);
    EXPECT_EQ(w.getImageFileName(), secondFile);

    // The answer outlives the window.
    prompts_.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    // reopen() builds a new window that reads the stored action back. The queued Discard answers
    // the unsaved-image warning raised when the old window closes.
    EXPECT_EQ(reopen().getRgbOnLoadAction(), 3);
}

TEST_F(WindowSmallDialogsTest, UndoingTheOpenOfAnRgbImageBringsBackWhatWasShownBefore)
{
    // A uniform 3 x 2 RGB photo; only its mode and file name matter here.
    QImage photo(3, 2, QImage::Format_RGB32);
    photo.fill(qRgb(200, 100, 50));
    const QString photoFile = writePicture("photo.png", photo);
    const Palette16 reds = unsortedReds();

    // Before the open: no image, or an indexed image on its own palette.
    for (const bool withImage : {false, true}) {
        // Each starting state gets a fresh window, and the window is reset at the end of the pass.
        SCOPED_TRACE(withImage ? "over an indexed image" : "over no image");
        HuemillMainWindow& w = open();
        // The palette is given a file name and left unmodified, so the undo checks below can see
        // that name, the modified flag and the title all come back.
        w.setPalette(reds, 1, "/p/reds.gpl", false, false, false);
        if (withImage)
            putImage(indexedPicture(reds), "/x/p.gif", false);
        w.clearHistory();
        // The title is recorded after the setup, because it reflects the palette file and image in
        // use.
        const QString title = w.windowTitle();

        prompts_.answer(ScriptedPrompts::openFile(photoFile));
        // Choosing to keep RGB means the load itself is the only step in the history. That lets
        // one undo reach the state before the open.
        hmtest::ModalResponder<RGBImageOnLoadActionDialog> keep([](RGBImageOnLoadActionDialog* d) {
            auto* combo = d->findChild<QComboBox*>();
            combo->setCurrentIndex(combo->findText("Nothing (keep as RGB)"));
            d->accept();
        });
        action("&Open image...")->trigger();
        ASSERT_TRUE(keep.answered());
        ASSERT_NE(w.getImage(), nullptr);
        ASSERT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
        // An RGB image leaves the palette view empty, and the info panel shows a size of 0.
        EXPECT_TRUE(w.getPaletteView()->getPalette().colors.empty());
        EXPECT_EQ(panel("Palette", "Size"), "0");

        // Two rounds show that undo and redo can be repeated without drifting from either state.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            action("Undo")->trigger();
            EXPECT_EQ(w.getPaletteView()->getPalette(), reds);
            EXPECT_EQ(panel("Palette", "Size"), "16");
            EXPECT_EQ(w.getPaletteFileName(), "/p/reds.gpl");
            EXPECT_FALSE(w.isPaletteModified());
            EXPECT_EQ(w.windowTitle(), title);
            // Undo is disabled again because history was cleared before the open.
            EXPECT_FALSE(action("Undo")->isEnabled());
            if (withImage) {
                ASSERT_NE(w.getImage(), nullptr);
                EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
                EXPECT_EQ(imagePalette(w.getImage()).colors, reds.colors);
                EXPECT_EQ(w.getImageFileName(), "/x/p.gif");
            } else {
                EXPECT_EQ(w.getImage(), nullptr);
                EXPECT_EQ(panel("Image", "Mode"), "N/A");
            }
            // Copy follows the palette: it is enabled while there are entries and disabled once
            // redo empties the palette again.
            EXPECT_TRUE(action("&Copy")->isEnabled()); // the palette is usable again

            action("Redo")->trigger();
            ASSERT_NE(w.getImage(), nullptr);
            EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
            EXPECT_EQ(w.getImageFileName(), photoFile);
            EXPECT_TRUE(w.getPaletteView()->getPalette().colors.empty());
            EXPECT_EQ(panel("Image", "Mode"), "RGB");
            EXPECT_FALSE(action("&Copy")->isEnabled());
        }
        // The window is destroyed so that the next pass's open() starts from a new window and a
        // new history.
        window_.reset();
    }
}

} // namespace
