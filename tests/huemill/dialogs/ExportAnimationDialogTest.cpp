// The animation export's range and speed, and what the settings store gives
// back to them.
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "huemill/dialogs/ExportAnimationDialog.h"

namespace {

class ExportAnimationDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        QSettings().clear();
    }
    QTemporaryDir config;
    const std::vector<std::pair<std::string, std::string>> codecs {{"wmv2", "WMV 8"}};
};

} // namespace

TEST_F(ExportAnimationDialogTest, StartsFromTheCallersValues)
{
    QSettings().setValue(QStringLiteral("animation_end"), 3); // without a start: ignored
    ExportAnimationDialog dialog(nullptr, 0, 15, 10, codecs);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Animation"));
    EXPECT_EQ(dialog.getStartIndex(), 0);
    EXPECT_EQ(dialog.getEndIndex(), 15);
    EXPECT_EQ(dialog.getFramesPerSecond(), 10);
}

TEST_F(ExportAnimationDialogTest, StoredValuesAreClampedToTheRanges)
{
    {
        QSettings s;
        s.setValue(QStringLiteral("animation_start"), 200);
        s.setValue(QStringLiteral("animation_end"), 255);
        s.setValue(QStringLiteral("animation_speed"), 99);
    }
    ExportAnimationDialog dialog(nullptr, 0, 15, 10, codecs);
    EXPECT_EQ(dialog.getStartIndex(), 200); // not checked against the end
    EXPECT_EQ(dialog.getEndIndex(), 15);
    EXPECT_EQ(dialog.getFramesPerSecond(), 60);
}

TEST_F(ExportAnimationDialogTest, SavedValuesComeBack)
{
    {
        ExportAnimationDialog dialog(nullptr, 2, 7, 0, codecs);
        dialog.saveSettings();
    }
    ExportAnimationDialog again(nullptr, 0, 255, 10, codecs);
    EXPECT_EQ(again.getStartIndex(), 2);
    EXPECT_EQ(again.getEndIndex(), 7);
    EXPECT_EQ(again.getFramesPerSecond(), 0);
}
