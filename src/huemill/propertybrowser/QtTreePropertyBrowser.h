#pragma once
// Stand-in for the property browser kit's tree browser: a two-column tree of
// names and values, every item expanded. Items of properties without a value
// can be shaded as headings. The tree asks for exactly the height of its rows,
// so a browser whose layout has a fixed size shows every row without scrolling.

#include <QHash>
#include <QList>
#include <QMultiHash>

#include "huemill/propertybrowser/QtAbstractPropertyBrowser.h"

class QTreeWidget;
class QTreeWidgetItem;

class QtTreePropertyBrowser : public QtAbstractPropertyBrowser {
    Q_OBJECT
public:
    explicit QtTreePropertyBrowser(QWidget* parent = nullptr);
    ~QtTreePropertyBrowser() override;

    void setPropertiesWithoutValueMarked(bool mark);
    bool propertiesWithoutValueMarked() const { return markWithoutValue_; }
    void setRootIsDecorated(bool show);
    bool rootIsDecorated() const;
    void setHeaderVisible(bool visible);
    bool isHeaderVisible() const;

    // For tests: the tree and the items that show a property.
    QTreeWidget* treeWidget() const;
    QList<QTreeWidgetItem*> items(const QtProperty* property) const;
    // Whether the item is shaded as a property without a value.
    bool isMarked(const QTreeWidgetItem* item) const;

protected:
    void propertyInserted(QtProperty* property, QtProperty* parent) override;
    void propertyChanged(QtProperty* property) override;
    void propertyRemoved(QtProperty* property) override;

private:
    class Tree;

    void insertItem(QtProperty* property, QTreeWidgetItem* parentItem);
    void updateItem(QTreeWidgetItem* item, const QtProperty* property);
    void forgetItem(QTreeWidgetItem* item);

    Tree* tree_;
    bool markWithoutValue_ = false;
    QHash<QTreeWidgetItem*, QtProperty*> itemProperty_;
    QMultiHash<const QtProperty*, QTreeWidgetItem*> propertyItems_;
};
