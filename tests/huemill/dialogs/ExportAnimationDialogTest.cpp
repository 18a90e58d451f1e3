// The animation export's range and speed, and what the settings store gives
// back to them. Each test has a settings store of its own in a temporary
// folder; the folder the binary's other tests use is put back after it.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "huemill/dialogs/ExportAnimationDialog.h"

namespace {

using Codecs = std::vector<std::pair<std::string, std::string>>;

// The folder of the user's native settings files, as QSettings places them
// now (Qt offers no getter for what setPath set).
QString userSettingsPath()
{
    // A throwaway settings object whose file name shows where native user-scope files currently
    // go.
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("probe"),
        QStringLiteral("probe"));
    // With the file at root/probe/probe.conf, dir() gives root/probe, and section('/', 0, -2)
    // drops the last part, leaving root.
    return QFileInfo(probe.fileName()).dir().absolutePath().section('/', 0, -2);
}

// Points the user's native settings at `path` while it lives and restores
// the folder they were in.
class UserSettingsPath {
public:
    // previous_ is read before setPath so that the destructor can restore it.
    explicit UserSettingsPath(const QString& path) : previous_(userSettingsPath())
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    }
    ~UserSettingsPath()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, previous_);
    }
    UserSettingsPath(const UserSettingsPath&) = delete;
    UserSettingsPath& operator=(const UserSettingsPath&) = delete;

private:
    const QString previous_;
};

class ExportAnimationDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test if the temporary folder could not be made.
        ASSERT_TRUE(config_.isValid());
        // The default store now lives in the fresh temporary folder, and this empties it.
        QSettings().clear();
    }
    static std::vector<int> values(const ExportAnimationDialog& d)
    {
        return {d.getStartIndex(), d.getEndIndex(), d.getFramesPerSecond()};
    }
    // config_ is declared before store_, so the folder exists when store_ points the settings at
    // it. store_ is destroyed first, which restores the path before the folder is removed.
    QTemporaryDir config_;
    UserSettingsPath store_ {config_.path()};
    const Codecs codecs_ {{"wmv2", "WMV 8"}};
    const Codecs twoCodecs_ {{"gif", "GIF"}, {"mpeg4", "MPEG-4 part 2"}};
};

} // namespace

// A plain test, not a fixture test: it checks the guard itself against whatever store the binary's
// other tests use.
TEST(ExportAnimationDialogSettingsPathTest, TheTestsStoreIsPutBackAfterwards)
{
    // The default store's file name, kept for comparison once the guard is gone.
    const QString before = QSettings().fileName();
    {
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        const UserSettingsPath store(elsewhere.path());
        EXPECT_TRUE(QSettings().fileName().startsWith(elsewhere.path() + '/'))
            << QSettings().fileName().toStdString();
    }
    // Leaving the block destroys the guard, which must bring back the same file name.
    EXPECT_EQ(QSettings().fileName(), before);
}

TEST_F(ExportAnimationDialogTest, StartsFromTheCallersValues)
{
    QSettings().setValue(QStringLiteral("animation_end"), 3); // without a start: ignored
    ExportAnimationDialog dialog(nullptr, 0, 15, 10, codecs_);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Animation"));
    EXPECT_EQ(dialog.getStartIndex(), 0);
    EXPECT_EQ(dialog.getEndIndex(), 15);
    EXPECT_EQ(dialog.getFramesPerSecond(), 10);
}

TEST_F(ExportAnimationDialogTest, CallersValuesWithoutAStoredStart)
{
    {
        QSettings settings;
        settings.setValue("animation_end", 7);
        settings.setValue("animation_speed", 25);
    }
    ExportAnimationDialog d(nullptr, 0, 15, 10, twoCodecs_);
    EXPECT_EQ(d.windowTitle(), "Export Animation");
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(values(d), (std::vector<int> {0, 15, 10}));
    const auto boxes = d.findChildren<QSpinBox*>();
    ASSERT_EQ(boxes.size(), 3);
    for (QSpinBox* box : boxes)
        EXPECT_LE(box->maximumWidth(), 100);
}

TEST_F(ExportAnimationDialogTest, StoredValuesAreClampedToTheRanges)
{
    {
        QSettings s;
        s.setValue(QStringLiteral("animation_start"), 200);
        s.setValue(QStringLiteral("animation_end"), 255);
        s.setValue(QStringLiteral("animation_speed"), 99);
    }
    // End 255 is cut to the caller's 15 and speed 99 to 60.
    ExportAnimationDialog dialog(nullptr, 0, 15, 10, codecs_);
    EXPECT_EQ(dialog.getStartIndex(), 200); // not checked against the end
    EXPECT_EQ(dialog.getEndIndex(), 15);
    EXPECT_EQ(dialog.getFramesPerSecond(), 60);
}

TEST_F(ExportAnimationDialogTest, StoredValuesAreClampedToTheBoxes)
{
    {
        QSettings settings;
        settings.setValue("animation_start", 3);
        settings.setValue("animation_end", 100);
        settings.setValue("animation_speed", 99);
    }
    ExportAnimationDialog d(nullptr, 0, 15, 10, twoCodecs_);
    EXPECT_EQ(values(d), (std::vector<int> {3, 15, 60}));

    QSettings settings;
    settings.remove("animation_end");
    settings.remove("animation_speed");
    ExportAnimationDialog missing(nullptr, 0, 15, 10, twoCodecs_);
    EXPECT_EQ(values(missing), (std::vector<int> {3, 0, 0}));
}

TEST_F(ExportAnimationDialogTest, StartIsNotCheckedAgainstTheEnd)
{
    ExportAnimationDialog d(nullptr, 0, 15, 10, {});
    auto* start = d.findChildren<QSpinBox*>().at(0);
    start->setValue(255);
    EXPECT_EQ(d.getStartIndex(), 255);
    start->setValue(256);
    EXPECT_EQ(d.getStartIndex(), 255);
    d.findChildren<QSpinBox*>().at(2)->setValue(0);
    EXPECT_EQ(d.getFramesPerSecond(), 0);
}

TEST_F(ExportAnimationDialogTest, SavedValuesComeBack)
{
    {
        // A speed of 0 is saved and comes back as 0 rather than being replaced by the caller's 10.
        ExportAnimationDialog dialog(nullptr, 2, 7, 0, codecs_);
        dialog.saveSettings();
    }
    // The caller's end of 255 gives way to the stored 7.
    ExportAnimationDialog again(nullptr, 0, 255, 10, codecs_);
    EXPECT_EQ(again.getStartIndex(), 2);
    EXPECT_EQ(again.getEndIndex(), 7);
    EXPECT_EQ(again.getFramesPerSecond(), 0);
}

TEST_F(ExportAnimationDialogTest, SaveSettingsWritesIntegers)
{
    {
        ExportAnimationDialog d(nullptr, 2, 9, 12, twoCodecs_);
        d.saveSettings();
    }
    QSettings settings;
    // sync brings in what the dialog's own settings object wrote before the values are read.
    settings.sync();
    EXPECT_EQ(settings.value("animation_start").toString(), "2");
    EXPECT_EQ(settings.value("animation_end").toString(), "9");
    EXPECT_EQ(settings.value("animation_speed").toString(), "12");
    ExportAnimationDialog again(nullptr, 0, 200, 10, twoCodecs_);
    EXPECT_EQ(values(again), (std::vector<int> {2, 9, 12}));
}
