// The question asked after an RGB image was loaded: its ten action texts
// (the main window's menu shows them too), its first answer and the last
// entry's value.
#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The ten action names in value order. Entry 0, "Ask...", is the one action the dialog's combo box
// leaves out, so combo row i stands for action i + 1.
const QStringList ACTIONS
    = {"Ask...", "Nothing (keep as RGB)", "Open convert dialog...", "Convert to 8bit grayscale",
        "Convert to 32bit extended grayscale", "Convert to continuous grayscale",
        "Convert to indexed using last palette", "Convert to continuous using last palette",
        "Convert to 8bit indexed image", "Convert 32bit assuming int indices"};

TEST(RGBImageOnLoadActionDialogTest, NamesTheTenActionsInValueOrderWithoutADialog)
{
    // Starts with a stale entry. The comparison then shows that the static getActionNames replaces
    // the vector's contents rather than appending, and no dialog is built for it.
    std::vector<QString> names {"left over"};
    RGBImageOnLoadActionDialog::getActionNames(names);
    EXPECT_EQ(QStringList(names.begin(), names.end()), ACTIONS);
}

TEST(RGBImageOnLoadActionDialogTest, OffersActionsOneToNine)
{
    RGBImageOnLoadActionDialog d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Convert image");
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QStringList labels;
    for (QLabel* label : d.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("RGB images should be converted to an indexed format.\nPlease "
                                "choose your action, it can be undone."));
    EXPECT_TRUE(labels.contains("Action:"));
    EXPECT_TRUE(labels.contains("Set as default"));

    auto* combo = d.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // Nine rows, not ten: ACTIONS.mid(1) below drops "Ask...".
    ASSERT_EQ(combo->count(), 9);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, ACTIONS.mid(1));
    EXPECT_EQ(d.getAction(), 1);
    // Row 8 is the last row; getAction adds one, giving 9, the last action's value.
    combo->setCurrentIndex(8);
    EXPECT_EQ(d.getAction(), 9);

    auto* setAsDefault = d.findChild<QCheckBox*>();
    ASSERT_NE(setAsDefault, nullptr);
    // The checkbox has no text of its own; its caption is the separate "Set as default" label
    // checked above.
    EXPECT_TRUE(setAsDefault->text().isEmpty());
    EXPECT_FALSE(d.isSetAsDefault());
    setAsDefault->setChecked(true);
    EXPECT_TRUE(d.isSetAsDefault());
}

} // namespace
