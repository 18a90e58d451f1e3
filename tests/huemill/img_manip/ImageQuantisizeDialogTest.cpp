/*
 * Drives ImageQuantisizeDialog through its panel widgets, its preset bar and applySettingsText.
 * Each dialog is built by open over the built-in palette database, the in-memory settings database
 * and the fixture image. The tests check the panel layout, which rows each palette source shows,
 * the settings text the dialog writes back, when the preview is rebuilt, and the error boxes
 * reported through the recording prompts. Rebuilds show up either as a changed result image
 * pointer or through Counting's build count on a shown, active dialog, where keys reach the
 * focused field as user input would.
 */
#include "huemill/img_manip/ImageQuantisizeDialog.h"

#include "ImageDialogTestSupport.h"
#include "huemill/img_manip/ImageQuantisizeSettingsWidget.h"
#include "utils/qt/colorwidgets/PaletteBar.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWheelEvent>

using hmtest::barCombo;
using hmtest::Prompt;
using imgtest::indexes8;

namespace {

class ImageQuantisizeDialogTest : public imgtest::ImageDialogTest {
protected:
    // maxSize caps the palette size spin box and the palettes the dialog accepts; last is the
    // palette offered as the "Last palette" source, empty by default.
    std::unique_ptr<ImageQuantisizeDialog> open(
        int maxSize = 1024, const Palette16& last = Palette16())
    {
        return std::make_unique<ImageQuantisizeDialog>(
            nullptr, &builtIn(), &settingsDb_.db, image_.get(), last, maxSize);
    }
    static bool apply(ImageQuantisizeDialog& dialog, const QString& lines)
    {
        // Each call gets the settings name and version as its header line before the key:value
        // lines.
        return dialog.applySettingsText("image_format_convert 2.0.0\n" + lines);
    }
    static QStringList items(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
};

TEST_F(ImageQuantisizeDialogTest, PanelLayoutAndRows)
{
    auto dialog = open();
    auto* panel = dialog->panel;
    EXPECT_EQ(dialog->windowTitle(), "Convert image");
    EXPECT_EQ(dialog->getSettingsName(), "image_format_convert");
    EXPECT_EQ(panel->minimumWidth(), 200);
    EXPECT_EQ(panel->maximumWidth(), 200);
    EXPECT_EQ(panel->paletteGroup->minimumHeight(), 120);
    EXPECT_EQ(panel->paletteGroup->maximumHeight(), 120);
    EXPECT_EQ(panel->ditherGroup->title(), "Dithering");
    EXPECT_EQ(panel->formatGroup->title(), "Destination format");
    EXPECT_EQ(items(panel->paletteCombo),
        QStringList({"Grayscale", "Extended grayscale", "Last palette", "Quantized", "From DB",
            "From file", "From image", "B/W"}));
    EXPECT_EQ(
        items(panel->methodCombo), QStringList({"Median cut", "Popularity", "Wu", "Distinct HSV"}));
    EXPECT_EQ(items(panel->ditherCombo),
        QStringList({"Nearest", "Floyd-Steinberg", "Burkes", "Jarvis, Judice & Ninke", "Stucki",
            "Sierra", "Two Row Sierra", "Sierra Lite", "Atkinson", "Bayer2", "Bayer3", "Bayer4",
            "Bayer8"}));
    EXPECT_EQ(items(panel->formatCombo), QStringList({"Indexed", "Continuous"}));
    EXPECT_EQ(panel->sizeSpin->minimum(), 2);
    EXPECT_EQ(panel->sizeSpin->maximum(), 1024);
    EXPECT_EQ(panel->sizeSpin->value(), 256);
    EXPECT_EQ(panel->sizeSpin->singleStep(), 64);
    EXPECT_EQ(panel->sizeSpin->maximumWidth(), 100);
    EXPECT_EQ(barCombo(*dialog)->count(), 12);
    EXPECT_EQ(barCombo(*dialog)->itemText(11), "Predefined #11");

    const struct {
        int source;
        bool bw, db, file, method;
    } rows[] = {{0, false, false, false, false}, {3, false, false, false, true},
        {4, false, true, false, false}, {5, false, false, true, false},
        {6, false, false, false, false}, {7, true, false, false, false}};
    // isHidden is used because the dialog is never shown here, so isVisible would be false for
    // every row. Each row gives a source index and which of the four rows it shows; for example,
    // only source 3, Quantized, shows the method row.
    for (const auto& r : rows) {
        panel->paletteCombo->setCurrentIndex(r.source);
        EXPECT_EQ(!panel->bwRow->isHidden(), r.bw) << r.source;
        EXPECT_EQ(!panel->dbRow->isHidden(), r.db) << r.source;
        EXPECT_EQ(!panel->fileRow->isHidden(), r.file) << r.source;
        EXPECT_EQ(!panel->methodRow->isHidden(), r.method) << r.source;
    }

    // With a smaller maximum the default 256 is clamped to 100. The step follows the maximum: 1024
    // gives 64 and 100 gives 6, a sixteenth rounded down in both cases.
    auto small = open(100);
    EXPECT_EQ(small->panel->sizeSpin->value(), 100);
    EXPECT_EQ(small->panel->sizeSpin->singleStep(), 6);
}

TEST_F(ImageQuantisizeDialogTest, GrayPresetGivesTheConvertersImage)
{
    auto dialog = open();
    // The default settings pick the gray palette, so the result matches the converter's brightness
    // indexes 60 and 255.
    EXPECT_EQ(dialog->getSettings(), "format:0\npalette:0\ndb_palette:\nfile_palette:\ndither:0\n");
    ASSERT_TRUE(dialog->resultImage());
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(indexes8(*dialog->resultImage()), (std::vector<int> {60, 255}));
    EXPECT_TRUE(dialog->okButton()->isEnabled());

    // Changing the format rebuilds at once; the continuous result still carries the gray palette,
    // which the strip shows too.
    dialog->panel->formatCombo->setCurrentIndex(1);
    ASSERT_TRUE(dialog->resultImage());
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_EQ(dialog->resultStrip->getPalette(), Palette16::createGray256());
    Palette16 carried;
    dialog->resultImage()->getPalette(carried);
    EXPECT_EQ(carried, Palette16::createGray256());
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(ImageQuantisizeDialogTest, PresetsBeyondTheFifthChangeNothing)
{
    auto dialog = open();
    HMImage* before = dialog->resultImage();
    const QString settings = dialog->getSettings();
    // Bar entries 6 to 11 leave both the settings and the very same result image, so none of them
    // triggers a rebuild.
    for (int entry = 6; entry <= 11; ++entry) {
        barCombo(*dialog)->setCurrentIndex(entry);
        EXPECT_EQ(dialog->getSettings(), settings) << entry;
        EXPECT_EQ(dialog->resultImage(), before) << entry;
    }
    // The convert presets read against this list: 3 is "Quantized".
    barCombo(*dialog)->setCurrentIndex(3);
    // Preset 3 selects palette source 3 and also fills the database name field.
    EXPECT_EQ(dialog->getSettings(),
        "format:0\npalette:3\ndb_palette:tessal96/game-boy\nfile_palette:\ndither:0\n");
    // Median cut to 256 of an image with two colours.
    EXPECT_EQ(dialog->resultPalette().colors.size(), 2u);
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(ImageQuantisizeDialogTest, NameAloneLeavesThePreview)
{
    auto dialog = open();
    // Source 4 with a known name builds a palette whose name hint is that name.
    EXPECT_TRUE(apply(*dialog, "palette:4\ndb_palette:belmor/rainbow\n"));
    EXPECT_EQ(dialog->resultPalette().getHint(Palette16::HINT_NAME), "belmor/rainbow");
    HMImage* before = dialog->resultImage();
    // mode and interpolate are not among the keys getSettings writes, so only the database name
    // differs. The preview stays the same object: a name arriving through settings text alone does
    // not rebuild.
    EXPECT_TRUE(apply(*dialog, "mode:1\ninterpolate:1\ndb_palette:tessal96/game-boy\n"));
    EXPECT_EQ(dialog->resultImage(), before);
    EXPECT_EQ(dialog->panel->dbEdit->text(), "tessal96/game-boy");
    // The next change builds with the new name; a second Enter does not.
    emit dialog->panel->dbEdit->editingFinished();
    // editingFinished with a name that differs from the last built one rebuilds.
    EXPECT_NE(dialog->resultImage(), before);
    EXPECT_EQ(dialog->resultPalette().getHint(Palette16::HINT_NAME), "tessal96/game-boy");
    before = dialog->resultImage();
    emit dialog->panel->dbEdit->editingFinished();
    EXPECT_EQ(dialog->resultImage(), before);
}

TEST_F(ImageQuantisizeDialogTest, OneQuantizationPerText)
{
    auto dialog = open();
    // The unknown name is reported once, in a critical box carrying the dialog's error text.
    EXPECT_TRUE(apply(*dialog, "palette:4\ndb_palette:nope/none\n"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], report("Could not find palette 'nope/none' in the database."));
    // This text changes format and dither while keeping the failing source, so one rebuild runs
    // and adds exactly one box, not one per changed key.
    EXPECT_TRUE(apply(*dialog, "format:1\ndither:5\npalette:4\n"));
    EXPECT_EQ(boxes().size(), 2u);
    // Nothing changed: nothing rebuilt.
    EXPECT_TRUE(apply(*dialog, "format:1\ndither:5\n"));
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(ImageQuantisizeDialogTest, SettingsEdgeCases)
{
    auto dialog = open();
    const QString before = dialog->getSettings();
    // Each refused value is not an integer; apply returns false and the earlier settings stay
    // untouched.
    for (const char* refused : {"format:x\n", "palette:\n", "dither:1.0\n", "bw_threshold:y\n"}) {
        EXPECT_FALSE(apply(*dialog, refused)) << refused;
        EXPECT_EQ(dialog->getSettings(), before) << refused;
    }
    // Unknown keys such as foo are ignored and bw_threshold takes an integer, so this text still
    // applies.
    EXPECT_TRUE(apply(*dialog, "bw_threshold:128\nfoo:bar\n"));

    // A dithering the list lacks: no entry, mapped by nearest colour.
    EXPECT_TRUE(apply(*dialog, "dither:20\n"));
    // The combo shows no entry for 20 and getSettings writes -1 back, yet the build still succeeds
    // with 8-bit indexes.
    EXPECT_EQ(dialog->panel->ditherCombo->currentIndex(), -1);
    ASSERT_TRUE(dialog->resultImage());
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    EXPECT_EQ(
        dialog->getSettings(), "format:0\npalette:0\ndb_palette:\nfile_palette:\ndither:-1\n");
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(ImageQuantisizeDialogTest, PalettesThatCannotBeUsedAreReported)
{
    // open reads this stored text as the last settings. Source 2 uses the last palette, which
    // open's default leaves empty.
    storeLast("format:0\npalette:2\ndb_palette:\nfile_palette:\ndither:1\n");
    auto empty = open();
    EXPECT_EQ(boxes(), (std::vector<Prompt> {report("The palette has no entries.")}));
    EXPECT_FALSE(empty->resultImage());
    EXPECT_FALSE(empty->okButton()->isEnabled());

    // 20 x 20 noise pixels give 400 distinct colours, so source 6, From image, yields a 400-entry
    // palette.
    image_ = imgtest::noiseImage(20, 20);
    storeLast("format:0\npalette:6\ndb_palette:\nfile_palette:\ndither:0\n");
    auto tooBig = open(256);
    // With a maximum of 256 the palette is refused, and neither a result image nor a result
    // palette remains.
    EXPECT_EQ(boxes().back(),
        report("The palette has 400 entries, more than the maximum palette size of 256."));
    EXPECT_FALSE(tooBig->resultImage());
    EXPECT_TRUE(tooBig->resultPalette().colors.empty());
    auto fits = open(400);
    ASSERT_TRUE(fits->resultImage());
    // A maximum of 400 accepts the palette, and with over 256 entries the result uses 32-bit
    // indexes; no further box is raised.
    EXPECT_EQ(fits->resultImage()->getMode(), HMImage::MODE_INDEXED_32BIT);
    EXPECT_EQ(fits->resultPalette().colors.size(), 400u);
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(ImageQuantisizeDialogTest, QuantizedSizeAndMethodRebuild)
{
    image_ = imgtest::noiseImage(32, 32);
    auto dialog = open();
    // 32 x 32 noise has 1024 colours, so Quantized fills the full default size of 256.
    EXPECT_TRUE(apply(*dialog, "palette:3\ndither:11\n"));
    EXPECT_EQ(dialog->resultPalette().colors.size(), 256u);
    dialog->panel->sizeSpin->setValue(16);
    EXPECT_EQ(dialog->resultPalette().colors.size(), 16u);
    EXPECT_EQ(dialog->resultImage()->getMode(), HMImage::MODE_INDEXED_8BIT);
    // Switching the method to Wu rebuilds; its palette is checked only against the upper bound of
    // 16.
    dialog->panel->methodCombo->setCurrentIndex(2);
    EXPECT_LE(dialog->resultPalette().colors.size(), 16u);
    EXPECT_TRUE(prompts_.prompts.empty());
}

TEST_F(ImageQuantisizeDialogTest, ReturnInANameFieldBuildsOnceAndKeepsTheDialog)
{
    const struct {
        int source;
        const char* field;
        const char* text;
        const char* report; // none: the name is good
    } rows[] = {
        {4, "dbEdit", "tessal96/game-boy", nullptr},
        {4, "dbEdit", "nope/none", "Could not find palette 'nope/none' in the database."},
        {5, "fileEdit", "/nonexistent/none.gpl",
            "Could not load palette from '/nonexistent/none.gpl'."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        prompts_.prompts.clear();
        imgtest::Counting<ImageQuantisizeDialog> dialog(
            nullptr, &builtIn(), &settingsDb_.db, image_.get(), Palette16(), 1024);
        // The dialog is shown and made active so that focus and keys behave as for a user;
        // otherwise typeInto's focus assertion would fail.
        imgtest::showActive(dialog);
        EXPECT_TRUE(apply(dialog, QString("palette:%1\n").arg(row.source)));
        auto* field = dialog.panel->findChild<QLineEdit*>(row.field);
        imgtest::typeInto(field, row.text);
        // Reset after apply, which builds on its own, so the count holds only the builds caused by
        // Return.
        dialog.builds = 0;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.builds, 1);
        if (row.report)
            EXPECT_EQ(boxes(), (std::vector<Prompt> {report(row.report)}));
        else
            EXPECT_EQ(dialog.resultPalette().getHint(Palette16::HINT_NAME), row.text);
        // Result 0 and a still-visible dialog mean Return committed the field without accepting
        // the dialog.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(dialog.isVisible());
        // Leaving the field after Return must not rebuild or report the same text a second time.
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(dialog.builds, 1);
        EXPECT_EQ(boxes().size(), row.report ? 1u : 0u);
    }
}

TEST_F(ImageQuantisizeDialogTest, PaletteSizeRebuildsWhenCommittedNotPerDigit)
{
    image_ = imgtest::noiseImage(32, 32);
    imgtest::Counting<ImageQuantisizeDialog> dialog(
        nullptr, &builtIn(), &settingsDb_.db, image_.get(), Palette16(), 1024);
    imgtest::showActive(dialog);
    EXPECT_TRUE(apply(dialog, "palette:3\ndither:11\n"));
    ASSERT_EQ(dialog.resultPalette().colors.size(), 256u);
    QSpinBox* spin = dialog.panel->sizeSpin;
    // An ASSERT inside the lambda returns only from the lambda, so a lost focus fails the test
    // without stopping it. Keys go to whatever widget has the focus, as a user's would.
    const auto key = [](Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the dialog lost the focus";
        QTest::keyClick(focus, k);
    };

    // Typed digits build nothing; Return builds once and stays in the dialog.
    dialog.builds = 0;
    imgtest::typeInto(spin, "128");
    EXPECT_EQ(dialog.builds, 0);
    EXPECT_EQ(dialog.resultPalette().colors.size(), 256u);
    // Return commits 128 in a single build, and the dialog stays open just as it does for the name
    // fields.
    key(Qt::Key_Return);
    EXPECT_EQ(dialog.builds, 1);
    EXPECT_EQ(dialog.resultPalette().colors.size(), 128u);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // Each arrow step builds once (the step is 64).
    key(Qt::Key_Down);
    EXPECT_EQ(dialog.builds, 2);
    EXPECT_EQ(dialog.resultPalette().colors.size(), 64u);
    key(Qt::Key_Up);
    EXPECT_EQ(dialog.builds, 3);
    EXPECT_EQ(spin->value(), 128);

    // A wheel step builds once.
    QWheelEvent wheel(QPointF(5, 5), spin->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spin, &wheel);
    EXPECT_EQ(dialog.builds, 4);
    EXPECT_EQ(dialog.resultPalette().colors.size(), 64u);

    // Digits typed and the box left: one build.
    imgtest::typeInto(spin, "16");
    EXPECT_EQ(dialog.builds, 4);
    // Tab moves the focus out of the box, committing 16 in a single build.
    key(Qt::Key_Tab);
    EXPECT_EQ(dialog.builds, 5);
    EXPECT_EQ(dialog.resultPalette().colors.size(), 16u);
    EXPECT_TRUE(prompts_.prompts.empty());
}

} // namespace
