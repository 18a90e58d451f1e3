// The RGB-on-load question: its ten action texts, its first answer and the
// last entry's value.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"

TEST(RGBImageOnLoadActionDialogTest, NamesTheTenActionsInValueOrder)
{
    std::vector<QString> names {QStringLiteral("left over")};
    RGBImageOnLoadActionDialog::getActionNames(names);
    const std::vector<QString> expected
        = {"Ask...", "Nothing (keep as RGB)", "Open convert dialog...", "Convert to 8bit grayscale",
            "Convert to 32bit extended grayscale", "Convert to continuous grayscale",
            "Convert to indexed using last palette", "Convert to continuous using last palette",
            "Convert to 8bit indexed image", "Convert 32bit assuming int indices"};
    EXPECT_EQ(names, expected);
}

TEST(RGBImageOnLoadActionDialogTest, OffersActionsOneToNine)
{
    RGBImageOnLoadActionDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Convert image"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(dialog.getAction(), 1);
    EXPECT_FALSE(dialog.isSetAsDefault());
    auto* combo = dialog.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 9);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Nothing (keep as RGB)"));
    combo->setCurrentIndex(8);
    EXPECT_EQ(dialog.getAction(), 9);
    dialog.findChild<QCheckBox*>()->setChecked(true);
    EXPECT_TRUE(dialog.isSetAsDefault());
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral(
        "RGB images should be converted to an indexed format.\nPlease choose your action, it "
        "can be undone.")));
}
