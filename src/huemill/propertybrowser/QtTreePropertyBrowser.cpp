/*
 * Maps tree items to properties in both directions, because a property under several parents, or
 * also at top level, gets one item per place. An insertion adds an item under every item of the
 * parent, together with the property's whole subtree. A change updates every item of the property,
 * and a removal deletes its items after forgetting each one's subtree. The nested tree sizes
 * itself to its rows.
 */
#include "huemill/propertybrowser/QtTreePropertyBrowser.h"

#include "huemill/propertybrowser/QtProperty.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

// The tree's size hint is the height of all its rows (and the header when
// shown) and, once the browser's width is fixed, that width.
class QtTreePropertyBrowser::Tree : public QTreeWidget {
public:
    explicit Tree(QWidget* parent) : QTreeWidget(parent) { }

    QSize sizeHint() const override
    {
        // Because items cannot be collapsed, this counts every row.
        int height = 2 * frameWidth() + rowsHeight(QModelIndex());
        if (!isHeaderHidden())
            height += header()->sizeHint().height();
        const QWidget* browser = parentWidget();
        // A browser with a set maximum width gets exactly that width.
        int width = browser && browser->maximumWidth() < QWIDGETSIZE_MAX
            ? browser->maximumWidth()
            : QTreeWidget::sizeHint().width();
        return QSize(width, height);
    }

private:
    int rowsHeight(const QModelIndex& parent) const
    {
        int height = 0;
        for (int row = 0; row < model()->rowCount(parent); ++row) {
            QModelIndex index = model()->index(row, 0, parent);
            // indexRowSizeHint is QTreeView's height for that row.
            height += indexRowSizeHint(index);
            if (isExpanded(index))
                height += rowsHeight(index);
        }
        return height;
    }
};

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget* parent)
    : QtAbstractPropertyBrowser(parent), tree_(new Tree(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);

    tree_->setColumnCount(2);
    tree_->setHeaderLabels({tr("Property"), tr("Value")});
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setItemsExpandable(false); // every item stays open
}

QtTreePropertyBrowser::~QtTreePropertyBrowser() = default;

void QtTreePropertyBrowser::setPropertiesWithoutValueMarked(bool mark)
{
    if (markWithoutValue_ == mark)
        return;
    markWithoutValue_ = mark;
    // Reapplies the shading to every item shown.
    for (auto it = itemProperty_.cbegin(); it != itemProperty_.cend(); ++it)
        updateItem(it.key(), it.value());
}

void QtTreePropertyBrowser::setRootIsDecorated(bool show) { tree_->setRootIsDecorated(show); }

bool QtTreePropertyBrowser::rootIsDecorated() const { return tree_->rootIsDecorated(); }

void QtTreePropertyBrowser::setHeaderVisible(bool visible)
{
    tree_->setHeaderHidden(!visible);
    // The header's height is part of the size hint, so the layout must ask again.
    tree_->updateGeometry();
}

bool QtTreePropertyBrowser::isHeaderVisible() const { return !tree_->isHeaderHidden(); }

QTreeWidget* QtTreePropertyBrowser::treeWidget() const { return tree_; }

QList<QTreeWidgetItem*> QtTreePropertyBrowser::items(const QtProperty* property) const
{
    return propertyItems_.values(property);
}

bool QtTreePropertyBrowser::isMarked(const QTreeWidgetItem* item) const
{
    // Shaded items carry the Midlight brush; updateItem gives all others a default QBrush, whose
    // style is NoBrush.
    return item->background(0).style() != Qt::NoBrush;
}

void QtTreePropertyBrowser::propertyInserted(QtProperty* property, QtProperty* parent)
{
    if (!parent) {
        insertItem(property, nullptr);
    } else {
        // A parent with no items in this browser yields no insertion.
        for (QTreeWidgetItem* parentItem : propertyItems_.values(parent))
            insertItem(property, parentItem);
    }
    // The size hint grew, so the layout must ask again.
    tree_->updateGeometry();
}

void QtTreePropertyBrowser::propertyChanged(QtProperty* property)
{
    for (QTreeWidgetItem* item : propertyItems_.values(property))
        updateItem(item, property);
}

void QtTreePropertyBrowser::propertyRemoved(QtProperty* property)
{
    // Taken as a copy, because forgetItem removes entries from propertyItems_ during the loop.
    const QList<QTreeWidgetItem*> items = propertyItems_.values(property);
    for (QTreeWidgetItem* item : items) {
        // An item below another removed item is gone with it already.
        if (!itemProperty_.contains(item))
            continue;
        // Forgotten before deletion: forgetItem walks the item's children, which delete also
        // destroys.
        forgetItem(item);
        delete item;
    }
    tree_->updateGeometry();
}

void QtTreePropertyBrowser::insertItem(QtProperty* property, QTreeWidgetItem* parentItem)
{
    // A null parentItem makes a top-level item.
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree_);
    itemProperty_.insert(item, property);
    propertyItems_.insert(property, item);
    updateItem(item, property);
    // Expanded now, because setItemsExpandable(false) keeps the user from opening it later.
    item->setExpanded(true);
    // Sub-properties that already exist appear with the new item.
    for (QtProperty* sub : property->subProperties())
        insertItem(sub, item);
}

void QtTreePropertyBrowser::updateItem(QTreeWidgetItem* item, const QtProperty* property)
{
    item->setText(0, property->propertyName());
    item->setText(1, property->valueText());
    item->setDisabled(!property->isEnabled());
    QBrush shade;
    // Unmarked items get the default brush, which clears any earlier shading.
    if (markWithoutValue_ && !property->hasValue())
        shade = tree_->palette().brush(QPalette::Midlight);
    item->setBackground(0, shade);
    item->setBackground(1, shade);
}

void QtTreePropertyBrowser::forgetItem(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forgetItem(item->child(i));
    // Children go first; take drops the item's own entry and yields its property, and remove drops
    // just this item-property pair from the multi-hash.
    propertyItems_.remove(itemProperty_.take(item), item);
}
