// The animation export's range and speed, with the settings store's
// "animation_*" keys cleared for each test.
#include "huemill/dialogs/ExportAnimationDialog.h"

#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using Codecs = std::vector<std::pair<std::string, std::string>>;

// Works on the default QSettings store itself, so it removes the three keys before and after each
// test to keep tests from seeing each other's values.
class ExportAnimationDialogStoreTest : public ::testing::Test {
protected:
    void SetUp() override { clearStore(); }
    void TearDown() override { clearStore(); }
    static void clearStore()
    {
        QSettings settings;
        for (const char* key : {"animation_start", "animation_end", "animation_speed"})
            settings.remove(key);
    }
    // Start, end and speed in one vector, so each check compares all three at once.
    static std::vector<int> values(const ExportAnimationDialog& d)
    {
        return {d.getStartIndex(), d.getEndIndex(), d.getFramesPerSecond()};
    }
    const Codecs codecs {{"gif", "GIF"}, {"mpeg4", "MPEG-4 part 2"}};
};

TEST_F(ExportAnimationDialogStoreTest, CallersValuesWithoutAStoredStart)
{
    {
        QSettings settings;
        settings.setValue("animation_end", 7);
        settings.setValue("animation_speed", 25);
    }
    // The caller passes start 0, end 15 and 10 frames per second. The stored end and speed are
    // ignored because no start is stored.
    ExportAnimationDialog d(nullptr, 0, 15, 10, codecs);
    EXPECT_EQ(d.windowTitle(), "Export Animation");
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(values(d), (std::vector<int> {0, 15, 10}));
    const auto boxes = d.findChildren<QSpinBox*>();
    ASSERT_EQ(boxes.size(), 3);
    for (QSpinBox* box : boxes)
        EXPECT_LE(box->maximumWidth(), 100);
}

TEST_F(ExportAnimationDialogStoreTest, StoredValuesAreClampedToTheBoxes)
{
    {
        QSettings settings;
        settings.setValue("animation_start", 3);
        settings.setValue("animation_end", 100);
        settings.setValue("animation_speed", 99);
    }
    ExportAnimationDialog d(nullptr, 0, 15, 10, codecs);
    // Start 3 is kept, end 100 is cut to the caller's 15, and speed 99 is cut to 60.
    EXPECT_EQ(values(d), (std::vector<int> {3, 15, 60}));

    QSettings settings;
    settings.remove("animation_end");
    settings.remove("animation_speed");
    ExportAnimationDialog missing(nullptr, 0, 15, 10, codecs);
    // With only a start stored, the missing end and speed come out as 0, not the caller's 15 and
    // 10.
    EXPECT_EQ(values(missing), (std::vector<int> {3, 0, 0}));
}

TEST_F(ExportAnimationDialogStoreTest, StartIsNotCheckedAgainstTheEnd)
{
    ExportAnimationDialog d(nullptr, 0, 15, 10, {});
    auto* start = d.findChildren<QSpinBox*>().at(0);
    start->setValue(255);
    EXPECT_EQ(d.getStartIndex(), 255);
    // 256 is past the start box's maximum, so the value stays at 255.
    start->setValue(256);
    EXPECT_EQ(d.getStartIndex(), 255);
    d.findChildren<QSpinBox*>().at(2)->setValue(0);
    EXPECT_EQ(d.getFramesPerSecond(), 0);
}

TEST_F(ExportAnimationDialogStoreTest, SaveSettingsWritesIntegers)
{
    {
        ExportAnimationDialog d(nullptr, 2, 9, 12, codecs);
        d.saveSettings();
    }
    QSettings settings;
    settings.sync();
    // The values are read back as strings, which shows each key holds a plain integer.
    EXPECT_EQ(settings.value("animation_start").toString(), "2");
    EXPECT_EQ(settings.value("animation_end").toString(), "9");
    EXPECT_EQ(settings.value("animation_speed").toString(), "12");
    ExportAnimationDialog again(nullptr, 0, 200, 10, codecs);
    EXPECT_EQ(values(again), (std::vector<int> {2, 9, 12}));
}

} // namespace
