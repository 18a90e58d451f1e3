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
using Pal = Palette<unsigned int>;

class WindowImageDialogsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        db.load();
        window = std::make_unique<HuemillMainWindow>(&db);
        window->macroRecord();
    }

    // A 16 x 16 picture of 256 colours saved as an RGB PNG and opened by the
    // window's "Open image..." command with RGB images kept as they are: an
    // RGB image with its file name.
    void openPicture()
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                picture.setPixel(x, y, qRgb(x * 17, y * 17, (x * y * 7) & 255));
        }
        pictureFile = home.filePath("picture.png");
        ASSERT_TRUE(picture.save(pictureFile, "PNG"));
        QAction* keepRgb = window->getRgbOnLoadActions().at(1);
        ASSERT_EQ(keepRgb->text(), "Nothing (keep as RGB)");
        keepRgb->trigger();
        ASSERT_EQ(window->getRgbOnLoadAction(), 1);
        prompts.answer(hmtest::ScriptedPrompts::openFile(pictureFile));
        action("&Open image...")->trigger();
        ASSERT_TRUE(prompts.answers.empty());
        ASSERT_NE(window->getImage(), nullptr);
        ASSERT_EQ(window->getImage()->getMode(), HMImage::MODE_RGB);
        ASSERT_EQ(window->getImageFileName(), pictureFile);
        ASSERT_FALSE(window->isImageModified());
        window->clearHistory();
        original = window->getImage()->getQImage()->convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(original, picture.convertToFormat(QImage::Format_ARGB32));
    }

    QImage shownPicture() const
    {
        return window->getImage()->getQImage()->convertToFormat(QImage::Format_ARGB32);
    }
    const HuemillMacroAction* lastMacro() const
    {
        const HuemillMacroSystem& m = window->getMacroSystem();
        return m.count() ? m.at(m.count() - 1) : nullptr;
    }

    PaletteDB db;
    QString pictureFile;
    QImage original;
};

TEST_F(WindowImageDialogsTest, ConvertByPresetThreeGivesEightBitOnTheGameBoyPaletteAndUndoes)
{
    HuemillMainWindow& w = *window;
    // RGB pictures are kept as they are when read.
    const std::vector<QAction*>& onLoad = w.getRgbOnLoadActions();
    ASSERT_GE(onLoad.size(), 2u);
    EXPECT_EQ(onLoad[1]->text(), "Nothing (keep as RGB)");
    onLoad[1]->trigger();
    EXPECT_EQ(w.getRgbOnLoadAction(), 1);
    openPicture();

    // Cancel leaves the picture and stores nothing.
    {
        hmtest::ModalResponder<ImageConvertDialog> cancel([](ImageConvertDialog* d) {
            QComboBox* presets = d->settingsBar()->findChild<QComboBox*>();
            presets->setCurrentIndex(presets->findText("Predefined #3"));
            d->reject();
        });
        action("Convert...")->trigger();
        ASSERT_TRUE(cancel.answered());
    }
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(shownPicture(), original);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    EXPECT_FALSE(QSettings().contains("dialog_image_format_convert_settings"));

    bool okEnabled = false;
    hmtest::ModalResponder<ImageConvertDialog> convert([&](ImageConvertDialog* d) {
        QComboBox* presets = d->settingsBar()->findChild<QComboBox*>();
        presets->setCurrentIndex(presets->findText("Predefined #3"));
        okEnabled = d->okButton()->isEnabled();
        d->accept();
    });
    action("Convert...")->trigger();
    ASSERT_TRUE(convert.answered());
    EXPECT_TRUE(okEnabled);

    const int gameBoy = db.findByName("tessal96/game-boy");
    ASSERT_GE(gameBoy, 0);
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(imagePalette(w.getImage()).colors, db.at(gameBoy).colors);
    EXPECT_EQ(w.getImageFileName(), pictureFile);
    EXPECT_TRUE(w.isImageModified());
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "image_convert");
    EXPECT_EQ(QSettings().value("dialog_image_format_convert_preset").toString(), "Predefined #3");

    w.undo();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(shownPicture(), original);
    EXPECT_FALSE(w.getUndoSystem().canUndo());
}

TEST_F(WindowImageDialogsTest, ReturnAfterADatabaseNameThatFailsReportsOnceAndConvertsNothing)
{
    HuemillMainWindow& w = *window;
    openPicture();
    prompts.answer(hmtest::ScriptedPrompts::button(hmtest::PromptKind::Critical, QMessageBox::Ok));
    bool stillOpen = false;
    hmtest::ModalResponder<ImageConvertDialog> convert([&](ImageConvertDialog* d) {
        QApplication::setActiveWindow(d);
        ImageConvertSettingsWidget* panel = d->panel;
        panel->paletteCombo->setCurrentIndex(panel->paletteCombo->findText("From DB"));
        panel->dbEdit->setFocus();
        QTest::keyClicks(panel->dbEdit, "nope/none");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        stillOpen = d->isVisible() && d->result() == 0;
        d->reject();
    });
    action("Convert...")->trigger();
    ASSERT_TRUE(convert.answered());
    EXPECT_TRUE(stillOpen);
    std::vector<QString> reports;
    for (const hmtest::ScriptedPrompts::Shown& shown : prompts.prompts) {
        if (shown.kind == hmtest::PromptKind::Critical)
            reports.push_back(shown.text);
    }
    EXPECT_EQ(reports,
        std::vector<QString> {
            "The following errors occured:\nCould not find palette 'nope/none' in the database."});
    EXPECT_EQ(w.getImage()->getMode(), HMImage::MODE_RGB);
    EXPECT_EQ(shownPicture(), original);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
}

TEST_F(WindowImageDialogsTest, QuantisingToSixteenColoursWithFloydSteinbergKeepsAtMostSixteen)
{
    HuemillMainWindow& w = *window;
    openPicture();
    size_t previewEntries = 0;
    hmtest::ModalResponder<ImageQuantisizeDialog> quantise([&](ImageQuantisizeDialog* d) {
        ImageQuantisizeSettingsWidget* panel = d->panel;
        panel->paletteCombo->setCurrentIndex(panel->paletteCombo->findText("Quantized"));
        panel->sizeSpin->setValue(16);
        panel->ditherCombo->setCurrentIndex(panel->ditherCombo->findText("Floyd-Steinberg"));
        ASSERT_EQ(panel->ditherCombo->currentText(), "Floyd-Steinberg");
        previewEntries = d->resultPalette().colors.size();
        EXPECT_TRUE(d->okButton()->isEnabled());
        d->accept();
    });
    // The command has no menu entry: the slot is called directly.
    w.imageQuantisize();
    ASSERT_TRUE(quantise.answered());
    EXPECT_GE(previewEntries, 2u);
    EXPECT_LE(previewEntries, 16u);

    ASSERT_NE(w.getImage(), nullptr);
    ASSERT_NE(w.getImage()->getMode(), HMImage::MODE_RGB);
    const Pal palette = imagePalette(w.getImage());
    EXPECT_LE(palette.colors.size(), 16u);
    EXPECT_EQ(palette.colors.size(), previewEntries);
    if (w.getImage()->getMode() == HMImage::MODE_INDEXED_8BIT) {
        std::set<int> used;
        const QImage* pixels = w.getImage()->getQImage();
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                used.insert(pixels->pixelIndex(x, y));
        }
        EXPECT_LT(*used.rbegin(), 16);
        EXPECT_GT(used.size(), 1u);
    }
    EXPECT_EQ(w.getUndoSystem().count(), 1);
    EXPECT_EQ(lastMacro()->getName(), "image_quantisize");
    w.undo();
    EXPECT_EQ(shownPicture(), original);
}

TEST_F(WindowImageDialogsTest, BrowseDbPreviewsARowCancelRestoresAndOkTakesIt)
{
    HuemillMainWindow& w = *window;
    Pal kept;
    for (unsigned i = 0; i < 5; ++i)
        kept.colors.emplace_back(i << 12, 0, 65535 - (i << 12), 65535);
    w.setPalette(kept, 0, QString(), false, false, false);
    w.clearHistory();
    kept = w.getPaletteView()->getPalette();
    const int index = w.getPaletteDBIndex();

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Pal row;
        hmtest::ModalResponder<PaletteDBDialog> browse([&](PaletteDBDialog* d) {
            ASSERT_GT(d->shownPalettes().size(), 7u);
            // The first row shows before any choice.
            EXPECT_EQ(w.getPaletteView()->getPalette().colors, d->shownPalettes()[0].colors);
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
        EXPECT_EQ(w.getPaletteDBIndex(), db.findByName(row.getHint(Pal::HINT_NAME)));
        EXPECT_NE(w.getPaletteDBIndex(), -1);
        EXPECT_EQ(w.getUndoSystem().count(), 1);
        w.undo();
        EXPECT_EQ(w.getPaletteView()->getPalette().colors, kept.colors);
    }
}

} // namespace
