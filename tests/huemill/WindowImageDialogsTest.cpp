// The image dialogs and the palette database browser through the real
// window: an RGB picture read from a PNG file, converted and quantised by
// the window's commands, and a database palette previewed and cancelled.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <set>

#include "MainWindowFixture.h"
#include "huemill/core/PaletteDB.h"
#include "huemill/dialogs/PaletteDBDialog.h"
#include "huemill/img_manip/ImageConvertDialog.h"
#include "huemill/img_manip/ImageConvertSettingsWidget.h"
#include "huemill/img_manip/ImageQuantisizeDialog.h"
#include "huemill/img_manip/ImageQuantisizeSettingsWidget.h"
#include "huemill/core/HuemillMacroAction.h"
#include "support/ImagePalette.h"
#include "support/ModalResponder.h"
#include "utils/image/HMImage.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

namespace {

using hmtest::imagePalette;

// Each test gets a window built on a freshly loaded palette database, with macro recording already
// on so that each accepted command leaves an entry that lastMacro() can read.
class WindowImageDialogsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, and only then is the database loaded and the window
        // built on its address.
        MainWindowFixture::SetUp();
        // The database is loaded before the window is constructed, because the window is handed a
        // pointer to it and the database commands look names up in it.
        db_.load();
        window_ = std::make_unique<HuemillMainWindow>(&db_);
        // Recording is on from the start, so a command accepted later shows up as the last macro
        // entry under its own name.
        window_->macroRecord();
    }

    // A 16 x 16 picture of 256 colours saved as an RGB PNG and opened by the
    // window's "Open image..." command with RGB images kept as they are: an
    // RGB image with its file name.
    void openPicture()
    {
        // Red and green step by 17, so x and y from 0 to 15 give 0 to 255 and every pixel has its
        // own colour; blue is (x*y*7)&255, so for x = y = 15 it is 1575 & 255 = 39.
        QImage picture(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                picture.setPixel(x, y, qRgb(x * 17, y * 17, (x * y * 7) & 255));
        }
        pictureFile_ = home_.filePath("picture.png");
        ASSERT_TRUE(picture.save(pictureFile_, "PNG"));
        // Entry 1 of the on-load choices is meant to keep RGB pictures unchanged; its text is
        // checked first so that a reordered menu fails here and not in a later assertion about the
        // image mode.
        QAction* keepRgb = window_->getRgbOnLoadActions().at(1);
        ASSERT_EQ(keepRgb->text(), "Nothing (keep as RGB)");
        keepRgb->trigger();
        ASSERT_EQ(window_->getRgbOnLoadAction(), 1);
        // The scripted file prompt answers the open dialog with the saved path; the emptiness
        // check below proves the command actually asked for it.
        prompts_.answer(hmtest::ScriptedPrompts::openFile(pictureFile_));
        action("&Open image...")->trigger();
        ASSERT_TRUE(prompts_.answers.empty());
        ASSERT_NE(window_->getImage(), nullptr);
        ASSERT_EQ(window_->getImage()->getMode(), HMImage::MODE_RGB);
        ASSERT_EQ(window_->getImageFileName(), pictureFile_);
        ASSERT_FALSE(window_->isImageModified());
        // Loading may leave history behind; clearing it lets the tests count undo steps from zero.
        window_->clearHistory();
        // The reference copy is stored as ARGB32, the same format shownPicture() returns, so
        // comparisons do not depend on the format the image keeps internally.
        original_ = window_->getImage()->getQImage()->convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(original_, picture.convertToFormat(QImage::Format_ARGB32));
    }

    // Converts the window's current picture to ARGB32, so it can be compared with original_ pixel
    // by pixel whatever format the image holds.
    QImage shownPicture() const
    {
        return window_->getImage()->getQImage()->convertToFormat(QImage::Format_ARGB32);
    }
    // Returns the most recently recorded macro action, or null when nothing has been recorded yet.
    const HuemillMacroAction* lastMacro() const
    {
        const HuemillMacroSystem& m = window_->getMacroSystem();
        return m.count() ? m.at(m.count() - 1) : nullptr;
    }

    PaletteDB db_;
    QString pictureFile_;
    QImage original_;
};

// Preset "Predefined #3" is expected to map the RGB picture onto the database's Game Boy palette
// as an 8-bit indexed image, with one undo step that brings the RGB picture back.
TEST_F(WindowImageDialogsTest, ConvertByPresetThreeGivesEightBitOnTheGameBoyPaletteAndUndoes)
{
    HuemillMainWindow& w = *window_;
    // RGB pictures are kept as they are when read.
    const std::vector<QAction*>& onLoad = w.getRgbOnLoadActions();
    ASSERT_GE(onLoad.size(), 2u);
    EXPECT_EQ(onLoad[1]->text(), "Nothing (keep as RGB)");
    onLoad[1]->trigger();
    EXPECT_EQ(w.getRgbOnLoadAction(), 1);
    openPicture();

    // Cancel leaves the picture and stores nothing.
    {
        // The responder answers the dialog that the next command opens from inside its modal loop;
        // the preset is chosen before Cancel, to show that a chosen but rejected preset is not
        // stored.
        hmtest::ModalResponder<ImageConvertDialog> cancel([](ImageConvertDialog* d) {
            // The first combo box in the settings bar is taken to be its preset list.
            QComboBox* presets = d->settingsBar()->findChild<QComboBox*>();
            presets->setCurrentIndex(presets->findText("Predefined #3"));
            d->reject();
        });
        action("Convert...")->trigger();
        ASSERT_TRUE(cancel.answered());
    }
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(shownPicture(), original_);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    // A cancelled dialog writes nothing to the settings store under the conversion key.
    EXPECT_FALSE(QSettings().contains("dialog_image_format_convert_settings"));

    bool okEnabled = false;
    hmtest::ModalResponder<ImageConvertDialog> convert([&](ImageConvertDialog* d) {
        QComboBox* presets = d->settingsBar()->findChild<QComboBox*>();
        presets->setCurrentIndex(presets->findText("Predefined #3"));
        // OK's enabled state is read before accept(), while the dialog is still up with the preset
        // applied.
        okEnabled = d->okButton()->isEnabled();
        d->accept();
    });
    action("Convert...")->trigger();
    ASSERT_TRUE(convert.answered());
    EXPECT_TRUE(okEnabled);

    // findByName gives a negative index when the name is missing, so the assertion stops the test
    // before db_.at() is reached.
    const int gameBoy = db_.findByName("tessal96/game-boy");
    ASSERT_GE(gameBoy, 0);
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(imagePalette(w.getImage()).colors, db_.at(gameBoy).colors);
    EXPECT_EQ(w.getImageFileName(), pictureFile_);
    EXPECT_TRUE(w.isImageModified());
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "image_convert");
    // Accepting stores the preset's name, so the next opening can select it again.
    EXPECT_EQ(QSettings().value("dialog_image_format_convert_preset").toString(), "Predefined #3");

    // The conversion is the only undo step, so a single undo brings back the RGB picture unchanged
    // and leaves nothing more to undo.
    w.undo();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(shownPicture(), original_);
    EXPECT_FALSE(w.getUndoSystem().canUndo());
}

// Pressing Return in the database-name field with a name the database lacks should show exactly
// one critical message, keep the dialog open and leave the picture untouched.
TEST_F(WindowImageDialogsTest, ReturnAfterADatabaseNameThatFailsReportsOnceAndConvertsNothing)
{
    HuemillMainWindow& w = *window_;
    openPicture();
    // One Ok answer is queued for the critical prompt; a second prompt would have no scripted
    // answer.
    prompts_.answer(hmtest::ScriptedPrompts::button(hmtest::PromptKind::Critical, QMessageBox::Ok));
    bool stillOpen = false;
    hmtest::ModalResponder<ImageConvertDialog> convert([&](ImageConvertDialog* d) {
        // The dialog is made the active window so the key clicks go to the focused field inside
        // it.
        QApplication::setActiveWindow(d);
        ImageConvertSettingsWidget* panel = d->panel;
        panel->paletteCombo->setCurrentIndex(panel->paletteCombo->findText("From DB"));
        panel->dbEdit->setFocus();
        QTest::keyClicks(panel->dbEdit, "nope/none");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A result of 0 means the dialog was neither accepted nor closed, so Return did not finish
        // it.
        stillOpen = d->isVisible() && d->result() == 0;
        d->reject();
    });
    action("Convert...")->trigger();
    ASSERT_TRUE(convert.answered());
    EXPECT_TRUE(stillOpen);
    std::vector<QString> reports;
    // Only the critical prompts are collected; the comparison with a one-element list checks both
    // the wording and that the report appeared once.
    for (const hmtest::ScriptedPrompts::Shown& shown : prompts_.prompts) {
        if (shown.kind == hmtest::PromptKind::Critical)
            reports.push_back(shown.text);
    }
    EXPECT_EQ(reports,
        std::vector<QString> {
            "The following errors occured:\nCould not find palette 'nope/none' in the database."});
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(shownPicture(), original_);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

// Quantising to 16 colours with Floyd-Steinberg dithering should give a palette of 2 to 16
// entries, match the dialog's preview, and be undone in one step.
TEST_F(WindowImageDialogsTest, QuantizingToSixteenColorsWithFloydSteinbergKeepsAtMostSixteen)
{
    HuemillMainWindow& w = *window_;
    openPicture();
    size_t previewEntries = 0;
    hmtest::ModalResponder<ImageQuantisizeDialog> quantize([&](ImageQuantisizeDialog* d) {
        ImageQuantisizeSettingsWidget* panel = d->panel;
        panel->paletteCombo->setCurrentIndex(panel->paletteCombo->findText("Quantized"));
        panel->sizeSpin->setValue(16);
        panel->ditherCombo->setCurrentIndex(panel->ditherCombo->findText("Floyd-Steinberg"));
        ASSERT_EQ(panel->ditherCombo->currentText(), "Floyd-Steinberg");
        // The preview palette is read while the dialog is open, so the window's result can be
        // checked against what the user was shown.
        previewEntries = d->resultPalette().colors.size();
        EXPECT_TRUE(d->okButton()->isEnabled());
        d->accept();
    });
    // The command has no menu entry: the slot is called directly.
    w.imageQuantisize();
    ASSERT_TRUE(quantize.answered());
    EXPECT_GE(previewEntries, 2u);
    EXPECT_LE(previewEntries, 16u);

    ASSERT_NE(w.getImage(), nullptr);
    ASSERT_NE(w.getImage()->getMode(), HMImage::MODE_RGB);
    const Palette16 palette = imagePalette(w.getImage());
    EXPECT_LE(palette.colors.size(), 16u);
    EXPECT_EQ(palette.colors.size(), previewEntries);
    // Only 8-bit indexed results are checked per pixel; for other non-RGB modes only the palette
    // size is checked.
    if (w.getImage()->getMode() == HMImage::MODE_INDEXED_8BIT) {
        std::set<int> used;
        const QImage* pixels = w.getImage()->getQImage();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                used.insert(pixels->pixelIndex(x, y));
        }
        // The set holds all 256 pixel indices, so it is never empty; its largest element stays
        // below 16 and more than one index is used.
        EXPECT_LT(*used.rbegin(), 16);
        EXPECT_GT(used.size(), 1u);
    }
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "image_quantisize");
    w.undo();
    EXPECT_EQ(shownPicture(), original_);
}

// Browsing the database previews the selected row live in the view; Cancel restores the previous
// palette and database index, while OK keeps the row as one undo step.
TEST_F(WindowImageDialogsTest, BrowseDbPreviewsARowCancelRestoresAndOkTakesIt)
{
    HuemillMainWindow& w = *window_;
    Palette16 kept;
    // Five opaque entries running from blue to red; for example, i = 4 gives red 16384 and blue
    // 65535 - 16384 = 49151.
    for (unsigned i = 0; i < 5; ++i)
        kept.colors.emplace_back(i << 12, 0, 65535 - (i << 12), 65535);
    w.setPalette(kept, 0, QString(), false, false, false);
    w.clearHistory();
    // The palette is read back from the view, so later equality checks compare against what the
    // window actually holds.
    kept = w.getPaletteView()->getPalette();
    const int index = w.getPaletteDBIndex();

    // Cancel runs first, so the OK run starts from the same unchanged palette and empty history.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Palette16 row;
        hmtest::ModalResponder<PaletteDBDialog> browse([&](PaletteDBDialog* d) {
            // At least eight rows are needed, because row 7 is selected below.
            ASSERT_GT(d->shownPalettes().size(), 7u);
            // The first row shows before any choice.
            EXPECT_EQ(w.getPaletteView()->getPalette().colors, d->shownPalettes()[0].colors);
            // Selecting a cell is enough to update the view; the next check runs before the dialog
            // is answered.
            d->table->setCurrentCell(7, 0);
            row = d->shownPalettes()[7];
            EXPECT_EQ(w.getPaletteView()->getPalette().colors, row.colors);
            if (ok)
                d->accept();
            else
                d->reject();
        });
        action("Browse DB...")->trigger();
        ASSERT_TRUE(browse.answered());
        if (!ok) {
            EXPECT_EQ(w.getPaletteView()->getPalette(), kept);
            EXPECT_EQ(w.getUndoSystem().count(), 0);
            EXPECT_EQ(w.getPaletteDBIndex(), index);
            continue;
        }
        EXPECT_EQ(w.getPaletteView()->getPalette().colors, row.colors);
        // After OK the window's database index is the one matching the row's name hint, looked up
        // in the same database.
        EXPECT_EQ(w.getPaletteDBIndex(), db_.findByName(row.getHint(Palette16::HINT_NAME)));
        EXPECT_NE(w.getPaletteDBIndex(), -1);
        EXPECT_EQ(w.getUndoSystem().count(), 1);
        w.undo();
        EXPECT_EQ(w.getPaletteView()->getPalette().colors, kept.colors);
    }
}

} // namespace
