/*
 * Drives ImageConvertDialog on the fixture's image through its settings text, its widgets and
 * simulated keys, and checks the result image, the palette, both strips and the boxes it raises.
 * Settings reach the dialog in two ways: through applySettingsText after a header line, or through
 * storeLast before the dialog opens, so that opening applies them. Each accepted change converts
 * once, which the tests count through the boxes a failing palette name raises or through
 * Counting's builds. A missing name, an unloadable file or a worker out of memory must leave the
 * previous result, preview and strip in place and raise one box.
 */
#include "huemill/img_manip/ImageConvertDialog.h"

#include "ImageDialogTestSupport.h"
#include "huemill/core/ImageLabel.h"
#include "huemill/dialogs/PaletteDBDialog.h"
#include "huemill/img_manip/ImageConvertSettingsWidget.h"
#include "support/ModalResponder.h"
#include "utils/qt/colorwidgets/PaletteBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>

#include <new>

using hmtest::barCombo;
using hmtest::Prompt;
using hmtest::PromptKind;
using imgtest::indexes8;

namespace {

// Adds two helpers to the shared image-dialog fixture: one that builds the dialog, and one that
// wraps settings lines in the text format the dialog reads.
class ImageConvertDialogTest : public imgtest::ImageDialogTest {
protected:
    // No parent, the built-in palette database, the fixture's settings database and image, and
    // `last` as the palette the "Last palette" source (2) uses; by default it is the 256-entry
    // grey.
    std::unique_ptr<ImageConvertDialog> open(const Palette16& last = Palette16::createGray256())
    {
        return std::make_unique<ImageConvertDialog>(
            nullptr, &builtIn(), &settingsDb_.db, image_.get(), last);
    }
    // applySettingsText wants the settings name and version on a first line before the key:value
    // lines; the bool tells whether the text was accepted.
    static bool apply(ImageConvertDialog& dialog, const QString& lines)
    {
        return dialog.applySettingsText("image_format_convert 2.0.0\n" + lines);
    }
};

// Nothing is stored yet, so the dialog opens on the first preset: an 8-bit conversion onto the
// grey palette, which keeps the source's two indices 60 and 255.
TEST_F(ImageConvertDialogTest, FirstOpeningAppliesTheFirstPreset)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Convert image");
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog->getSettingsName(), "image_format_convert");
    EXPECT_EQ(
        dialog->getSettings(), "mode:0\ninterpolate:0\npalette:0\ndb_palette:\nfile_palette:\n");
    EXPECT_TRUE(prompts_.prompts.empty());
    ASSERT_TRUE(dialog->resultImage());
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(indexes8(*dialog->resultImage()), (std::vector<int> {60, 255}));
    EXPECT_EQ(dialog->resultPalette(), Palette16::createGray256());
    EXPECT_EQ(dialog->resultStrip->getPalette(), Palette16::createGray256());
    EXPECT_EQ(dialog->sourceStrip->getPalette().colors.size(), 2u);
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->buttons->centerButtons());

    QStringList entries;
    for (int i = 0; i < barCombo(*dialog)->count(); ++i)
        entries << barCombo(*dialog)->itemText(i);
    // Entry 0 of the bar's combo is blank and the presets start at 1, so current index 1 is the
    // first preset.
    EXPECT_EQ(entries,
        QStringList({"", "Predefined #1", "Predefined #2", "Predefined #3", "Predefined #4",
            "Predefined #5"}));
    EXPECT_EQ(barCombo(*dialog)->currentIndex(), 1);

    // The layout's fixed sizes.
    EXPECT_EQ(dialog->leftColumn->minimumWidth(), 200);
    EXPECT_EQ(dialog->leftColumn->maximumWidth(), 200);
    EXPECT_EQ(dialog->panel->paletteGroup->minimumHeight(), 86);
    EXPECT_EQ(dialog->panel->paletteGroup->maximumHeight(), 86);
    for (QScrollArea* area : {dialog->sourceStripArea, dialog->resultStripArea}) {
        EXPECT_EQ(area->minimumHeight(), 32);
        EXPECT_EQ(area->maximumHeight(), 32);
        EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    for (ImageLabel* view : {dialog->sourceView, dialog->preview}) {
        EXPECT_TRUE(view->hasScaledContents());
        EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    }
    // The 2 x 1 image plus the frame on each side.
    EXPECT_EQ(dialog->preview->size(), QSize(2, 1) + QSize(2, 2) * dialog->preview->frameWidth());

    // The panel's controls and the rows each source shows.
    auto* panel = dialog->panel;
    QStringList sources;
    for (int i = 0; i < panel->paletteCombo->count(); ++i)
        sources << panel->paletteCombo->itemText(i);
    EXPECT_EQ(sources,
        QStringList({"Grayscale", "Extended grayscale", "Last palette", "From DB", "From file"}));
    EXPECT_EQ(panel->modeCombo->itemText(1), "Continuous");
    EXPECT_EQ(panel->interpolateBox->text(), "Interpolate colors");
    EXPECT_FALSE(panel->interpolateBox->isEnabled());
    // Every editable control must carry an object name; later tests find their fields by name
    // (findChild with "dbEdit" or "fileEdit").
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QCheckBox*>(w) || qobject_cast<QGroupBox*>(w)) {
            EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        }
    }
    // Sources 0 to 2 need no extra input and show the blank row; 3 shows the database row and 4
    // the file row.
    const struct {
        int source;
        bool blank, db, file;
    } rows[] = {{0, true, false, false}, {1, true, false, false}, {2, true, false, false},
        {3, false, true, false}, {4, false, false, true}};
    for (const auto& r : rows) {
        panel->setPaletteMethod(r.source);
        EXPECT_EQ(!panel->blankRow->isHidden(), r.blank) << r.source;
        EXPECT_EQ(!panel->dbRow->isHidden(), r.db) << r.source;
        EXPECT_EQ(!panel->fileRow->isHidden(), r.file) << r.source;
    }
}

TEST_F(ImageConvertDialogTest, UnknownNameIsReportedAndTheLastResultStays)
{
    auto dialog = open();
    HMImage* before = dialog->resultImage();
    // Taken before the failing apply; equal afterwards means the preview still shows the earlier
    // picture.
    const qint64 key = previewKey(*dialog);
    EXPECT_TRUE(apply(*dialog, "palette:3\ndb_palette:nope/none\n"));
    EXPECT_EQ(boxes(),
        (std::vector<Prompt> {report("Could not find palette 'nope/none' in the database.")}));
    EXPECT_EQ(dialog->resultImage(), before);
    EXPECT_EQ(previewKey(*dialog), key);
    EXPECT_EQ(dialog->resultStrip->getPalette(), Palette16::createGray256());
    // OK stays enabled because the dialog already holds the conversion made at opening.
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_EQ(boxes().front().parent, dialog.get());
}

TEST_F(ImageConvertDialogTest, WithoutAnySuccessOKStaysDisabled)
{
    // storeLast stores the settings that opening then applies, so the very first conversion fails.
    storeLast("palette:3\ndb_palette:nope/none\n");
    auto dialog = open();
    EXPECT_EQ(boxes().size(), 1u);
    // With no successful conversion yet there is nothing to keep: no image, OK disabled and an
    // empty palette.
    EXPECT_FALSE(dialog->resultImage());
    EXPECT_FALSE(dialog->okButton()->isEnabled());
    EXPECT_TRUE(dialog->resultPalette().colors.empty());
}

TEST_F(ImageConvertDialogTest, PresetsConvertOntoTheirPalettes)
{
    auto dialog = open();
    const struct {
        int preset;
        HMImage::ImageMode mode;
        const char* palette;
        bool interpolate;
    } cases[] = {{2, HMImage::MODE_INDEXED_8BIT, "belmor/rainbow", false},
        {3, HMImage::MODE_INDEXED_8BIT, "tessal96/game-boy", false},
        {4, HMImage::MODE_CONTINUOUS, "tessal96/game-boy", false},
        {5, HMImage::MODE_CONTINUOUS, "tessal96/game-boy", true},
        {1, HMImage::MODE_INDEXED_8BIT, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        barCombo(*dialog)->setCurrentIndex(c.preset);
        ASSERT_TRUE(dialog->resultImage());
        EXPECT_EQ(dialog->resultImage()->getMode(), c.mode);
        EXPECT_EQ(dialog->resultImage()->getInterpolate(), c.interpolate);
        EXPECT_EQ(dialog->resultPalette().getHint(Palette16::HINT_NAME), c.palette);
        EXPECT_EQ(dialog->panel->interpolateBox->isEnabled(), c.mode == HMImage::MODE_CONTINUOUS);
    }
    EXPECT_TRUE(prompts_.prompts.empty());
}

// The failing name makes every conversion raise exactly one box, so the box count counts
// conversions.
TEST_F(ImageConvertDialogTest, EachChangeConvertsOnce)
{
    // With a name the database lacks, every conversion shows one box.
    storeLast("mode:0\ninterpolate:0\npalette:3\ndb_palette:nope/none\nfile_palette:\n");
    auto dialog = open();
    EXPECT_EQ(boxes().size(), 1u);
    // Three widgets change, and the text ends with the source announced.
    EXPECT_TRUE(apply(*dialog, "mode:1\ninterpolate:1\npalette:3\ndb_palette:nope/other\n"));
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes().back(), report("Could not find palette 'nope/other' in the database."));
    // Without a changed text, leaving the line edit converts nothing.
    emit dialog->panel->dbEdit->editingFinished();
    EXPECT_EQ(boxes().size(), 2u);
    dialog->panel->dbEdit->setText("nope/third");
    emit dialog->panel->dbEdit->editingFinished();
    EXPECT_EQ(boxes().size(), 3u);
    // Unchecking the box converts on its own, as the fourth box shows.
    dialog->panel->interpolateBox->setChecked(false);
    EXPECT_EQ(boxes().size(), 4u);
}

TEST_F(ImageConvertDialogTest, SettingsEdgeCases)
{
    auto dialog = open();
    auto* panel = dialog->panel;
    const QString before = dialog->getSettings();
    // Each text is refused as a whole, even "db_palette:a" followed by a bad mode: the settings
    // stay exactly as they were.
    for (const char* refused : {"mode:x\n", "palette:\n", "interpolate:on\n", "extension:1.5\n",
             "db_palette:a\nmode:0x1\n"}) {
        EXPECT_FALSE(apply(*dialog, refused)) << refused;
        EXPECT_EQ(dialog->getSettings(), before) << refused;
    }
    // Unknown keys are skipped, and any nonzero interpolate value checks the box; it stays
    // disabled because mode 0 is not continuous.
    EXPECT_TRUE(apply(*dialog, "interpolate:2\nunknown:zz\nfolder:/tmp\nextension:3\n"));
    EXPECT_TRUE(panel->interpolateBox->isChecked());
    EXPECT_FALSE(panel->interpolateBox->isEnabled());

    // A source outside the list: no entry, no row, the grey palette.
    EXPECT_TRUE(apply(*dialog, "palette:7\ndb_palette:belmor/rainbow\n"));
    EXPECT_EQ(panel->paletteCombo->currentIndex(), -1);
    EXPECT_TRUE(
        panel->blankRow->isHidden() && panel->dbRow->isHidden() && panel->fileRow->isHidden());
    EXPECT_EQ(dialog->resultPalette(), Palette16::createGray256());

    // A mode outside the list counts as continuous; the check box is off.
    EXPECT_TRUE(apply(*dialog, "mode:5\ninterpolate:1\n"));
    EXPECT_EQ(panel->modeCombo->currentIndex(), -1);
    EXPECT_FALSE(panel->interpolateBox->isEnabled());
    ASSERT_TRUE(dialog->resultImage());
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_EQ(dialog->getSettings(),
        "mode:-1\ninterpolate:1\npalette:-1\ndb_palette:belmor/rainbow\nfile_palette:\n");
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(ImageConvertDialogTest, LastPaletteAndExtendedGray)
{
    // One fully red entry, stored as the last palette.
    Palette16 last;
    last.colors.emplace_back(0xFF00, 0, 0, 65535);
    auto dialog = open(last);
    EXPECT_TRUE(apply(*dialog, "palette:2\n"));
    EXPECT_EQ(dialog->resultPalette(), last);
    // Index 60 lies past the one entry: the preview shows it black.
    EXPECT_EQ(dialog->resultImage()->getQImage()->pixel(0, 0), qRgb(0, 0, 0));
    // Extended grayscale yields a 32-bit indexed image.
    EXPECT_TRUE(apply(*dialog, "palette:1\n"));
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_INDEXED_32BIT);
}

// The first click finds nothing stored, so it opens in the current folder with the "All palette
// files" filter selected, and the chosen path fails to load and is reported.
TEST_F(ImageConvertDialogTest, FileRowAsksWithThePaletteFilters)
{
    auto dialog = open();
    EXPECT_TRUE(apply(*dialog, "palette:4\n"));
    prompts_.fileAnswer = "/nowhere/x.gpl";
    dialog->panel->fileButton->click();
    const auto asked = prompts_.of(PromptKind::OpenFileName);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Open palette");
    EXPECT_EQ(asked[0].text,
        "All palette files (*.gimp *.gpl *.aco *.map *.fractint *.pal);;GIMP palettes (*.gimp "
        "*.gpl);;Adobe palettes (*.aco);;Fractint palettes (*.map *.fractint);;Microsoft "
        "palettes (*.pal);;All files (* *.*)");
    EXPECT_EQ(asked[0].dir, QDir::currentPath());
    EXPECT_EQ(
        prompts_.preselected, "All palette files (*.gimp *.gpl *.aco *.map *.fractint *.pal)");
    EXPECT_EQ(dialog->panel->fileEdit->text(), "/nowhere/x.gpl");
    EXPECT_EQ(
        boxes(), (std::vector<Prompt> {report("Could not load palette from '/nowhere/x.gpl'.")}));

    // The stored folder and filter are read, not written.
    QSettings().setValue("default_palette_dir", "/tmp");
    QSettings().setValue("default_palette_load_type", "Adobe palettes (*.aco)");
    // An empty answer stands for a cancelled dialog: the field keeps its path and no box is added.
    prompts_.fileAnswer.clear();
    dialog->panel->fileButton->click();
    EXPECT_EQ(prompts_.of(PromptKind::OpenFileName).back().dir, "/tmp");
    EXPECT_EQ(prompts_.preselected, "Adobe palettes (*.aco)");
    EXPECT_EQ(dialog->panel->fileEdit->text(), "/nowhere/x.gpl");
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ImageConvertDialogTest, DatabaseRowTakesTheBrowsedName)
{
    auto dialog = open();
    EXPECT_TRUE(apply(*dialog, "palette:3\n"));
    // ModalResponder answers the modal browser once it opens: the tessal96 subset, its first row,
    // accepted.
    hmtest::ModalResponder<PaletteDBDialog> choose([](PaletteDBDialog* browser) {
        browser->subsetCombo->setCurrentText("tessal96");
        browser->table->setCurrentCell(0, 0);
        browser->accept();
    });
    dialog->panel->dbButton->click();
    EXPECT_TRUE(choose.answered());
    std::vector<Palette16> tessal;
    builtIn().collectByPrefix("tessal96", tessal);
    // The expected name is that first palette's, read from the same database.
    const std::string name = tessal.front().getHint(Palette16::HINT_NAME);
    EXPECT_EQ(dialog->panel->dbEdit->text().toStdString(), name);
    EXPECT_EQ(dialog->resultPalette().getHint(Palette16::HINT_NAME), name);

    // A rejected browser, even with another row selected, leaves the field and the palette as they
    // were.
    hmtest::ModalResponder<PaletteDBDialog> cancel([](PaletteDBDialog* browser) {
        browser->table->setCurrentCell(3, 0);
        browser->reject();
    });
    dialog->panel->dbButton->click();
    EXPECT_TRUE(cancel.answered());
    EXPECT_EQ(dialog->panel->dbEdit->text().toStdString(), name);
}

TEST_F(ImageConvertDialogTest, KeysInTheNameField)
{
    // Counting counts the dialog's conversions in builds; the dialog is shown and active so that
    // keys reach the field.
    imgtest::Counting<ImageConvertDialog> dialog(
        nullptr, &builtIn(), &settingsDb_.db, image_.get(), Palette16::createGray256());
    imgtest::showActive(dialog);
    EXPECT_TRUE(apply(dialog, "palette:3\n"));
    QLineEdit* field = dialog.panel->dbEdit;
    imgtest::typeInto(field, "belmor/rainbow");
    // Zeroed after typing, so only the conversion caused by leaving the field is counted.
    dialog.builds = 0;
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(dialog.builds, 1);
    EXPECT_EQ(dialog.resultPalette().getHint(Palette16::HINT_NAME), "belmor/rainbow");

    // Return ends the edit with one conversion and goes no further: the
    // dialog stays open on the new preview, the focus in the field.
    imgtest::typeInto(field, "tessal96/game-boy");
    dialog.builds = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.builds, 1);
    EXPECT_EQ(dialog.resultPalette().getHint(Palette16::HINT_NAME), "tessal96/game-boy");
    // result() 0 means the dialog has been neither accepted nor rejected.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The text was built: neither another Return nor leaving the field
    // builds it again.
    QTest::keyClick(field, Qt::Key_Enter);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(dialog.builds, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(ImageConvertDialogTest, ReturnAfterANameThatFailsReportsOnceAndKeepsTheDialog)
{
    // One row per source that takes typed input: the database name and the file path.
    const struct {
        int source;
        const char* field;
        const char* text;
        const char* report;
    } rows[] = {
        {3, "dbEdit", "nope/none", "Could not find palette 'nope/none' in the database."},
        {4, "fileEdit", "/nonexistent/none.gpl",
            "Could not load palette from '/nonexistent/none.gpl'."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Boxes from the previous row are cleared so that each row expects exactly its own report.
        prompts_.prompts.clear();
        imgtest::Counting<ImageConvertDialog> dialog(
            nullptr, &builtIn(), &settingsDb_.db, image_.get(), Palette16::createGray256());
        imgtest::showActive(dialog);
        EXPECT_TRUE(apply(dialog, QString("palette:%1\n").arg(row.source)));
        HMImage* before = dialog.resultImage();
        ASSERT_TRUE(before);
        auto* field = dialog.panel->findChild<QLineEdit*>(row.field);
        imgtest::typeInto(field, row.text);
        dialog.builds = 0;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.builds, 1);
        EXPECT_EQ(boxes(), (std::vector<Prompt> {report(row.report)}));
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isVisible());
        // The failed conversion leaves the result of the conversion made at apply.
        EXPECT_EQ(dialog.resultImage(), before);
        // Tab after the failed Return converts nothing more and raises no second box.
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(dialog.builds, 1);
        EXPECT_EQ(boxes().size(), 1u);
    }
}

// A worker whose memory runs out after it announced its palette.
class StarvedConvertDialog : public ImageConvertDialog {
public:
    using ImageConvertDialog::ImageConvertDialog;
    // False by default, so construction and opening convert normally; only conversions after it is
    // set fail.
    bool starve = false;

protected:
    // Announces a one-entry palette through setNewPalette and then throws, so the test can check
    // that a palette announced by a failed conversion is not kept.
    HMImage* runWorker(std::vector<ConversionError>& errors) override
    {
        if (!starve)
            return ImageConvertDialog::runWorker(errors);
        Palette16 announced;
        announced.colors.emplace_back(1, 2, 3, 4);
        setNewPalette(announced);
        throw std::bad_alloc();
    }
};

TEST_F(ImageConvertDialogTest, RunningOutOfMemoryKeepsResultPreviewAndStrip)
{
    StarvedConvertDialog dialog(
        nullptr, &builtIn(), &settingsDb_.db, image_.get(), Palette16::createGray256());
    HMImage* before = dialog.resultImage();
    const qint64 key = previewKey(dialog);
    dialog.starve = true;
    // Switching to continuous starts a conversion that the starved worker fails.
    dialog.panel->modeCombo->setCurrentIndex(1);
    EXPECT_EQ(boxes(), (std::vector<Prompt> {report("Not enough memory to convert the image.")}));
    EXPECT_EQ(dialog.resultImage(), before);
    EXPECT_EQ(previewKey(dialog), key);
    // The announced entry (1, 2, 3, 4) appears neither in the result palette nor in the strip.
    EXPECT_EQ(dialog.resultPalette(), Palette16::createGray256());
    EXPECT_EQ(dialog.resultStrip->getPalette(), Palette16::createGray256());
}

TEST_F(ImageConvertDialogTest, StripsDrawAtMostTheirLimit)
{
    // 300 x 300 noise gives 90000 distinct colours, one per pixel, far more than a strip may draw.
    image_ = imgtest::noiseImage(300, 300);
    auto dialog = open();
    EXPECT_EQ(dialog->sourcePalette().colors.size(), 90000u);
    EXPECT_EQ(dialog->sourceStrip->getPalette().colors.size(),
        std::size_t(ImageDialogFrame::MAX_STRIP_ENTRIES));
    // Each strip entry takes 2 pixels of width.
    EXPECT_EQ(dialog->sourceStrip->width(), 2 * ImageDialogFrame::MAX_STRIP_ENTRIES);
}

} // namespace
