/*
 * Asks which action to take on an RGB image that was just opened and whether to make that action
 * the default. It offers every action text except the first.
 */
#include "huemill/dialogs/RGBImageOnLoadActionDialog.h"

#include "huemill/dialogs/DialogButtons.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

RGBImageOnLoadActionDialog::RGBImageOnLoadActionDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Convert image"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        tr("RGB images should be converted to an indexed format.\nPlease choose your action, "
           "it can be undone."),
        this));
    auto* grid = new QGridLayout;
    actions_ = new QComboBox(this);
    std::vector<QString> names;
    getActionNames(names);
    // Starting at 1 skips "Ask...", so combo index i stands for action i + 1.
    for (size_t i = 1; i < names.size(); ++i)
        actions_->addItem(names[i]);
    setAsDefault_ = new QCheckBox(this);
    grid->addWidget(new QLabel(tr("Action:"), this), 0, 0);
    grid->addWidget(actions_, 0, 1);
    grid->addWidget(new QLabel(tr("Set as default"), this), 1, 0);
    grid->addWidget(setAsDefault_, 1, 1);
    layout->addLayout(grid);
    addCenteredButtons(this, layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// For example, the first item, "Nothing (keep as RGB)", is combo index 0 and returns action 1.
int RGBImageOnLoadActionDialog::getAction() const { return actions_->currentIndex() + 1; }

bool RGBImageOnLoadActionDialog::isSetAsDefault() const { return setAsDefault_->isChecked(); }

void RGBImageOnLoadActionDialog::getActionNames(std::vector<QString>& names)
{
    // The order of this list is the action numbering, with "Ask..." as 0. getAction and the combo
    // box both depend on it.
    names = {tr("Ask..."), tr("Nothing (keep as RGB)"), tr("Open convert dialog..."),
        tr("Convert to 8bit grayscale"), tr("Convert to 32bit extended grayscale"),
        tr("Convert to continuous grayscale"), tr("Convert to indexed using last palette"),
        tr("Convert to continuous using last palette"), tr("Convert to 8bit indexed image"),
        tr("Convert 32bit assuming int indices")};
}
