/*
 * Drives a tree property browser through a variant property manager, building string properties
 * with a small helper and comparing a text dump of the browser's tree widget against expected
 * lines. The tests check that sub-properties, values and enabled state changed after a property
 * was added still reach its items. They also check that sub-property links refuse repeats and
 * cycles, and that an Int property cannot be made. Others delete a property, the manager or the
 * browser first and check that what remains stays consistent, and the last one checks the tree's
 * size hint row by row.
 */
#include "huemill/propertybrowser/QtTreePropertyBrowser.h"

#include "huemill/propertybrowser/QtProperty.h"
#include "huemill/propertybrowser/QtVariantEditorFactory.h"
#include "huemill/propertybrowser/QtVariantPropertyManager.h"

#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// "name=value" of every item, depth first, children indented by two spaces.
QStringList dump(const QTreeWidget* tree)
{
    QStringList lines;
    // Held in a std::function so the lambda can call itself for each child; it appends to lines by
    // reference.
    std::function<void(const QTreeWidgetItem*, int)> walk
        = [&](const QTreeWidgetItem* item, int depth) {
              // The indent is two spaces per level, followed by column 0, "=" and column 1, so
              // leaf under late under Top prints as "    leaf=x".
              lines << QString(depth * 2, ' ') + item->text(0) + "=" + item->text(1);
              for (int i = 0; i < item->childCount(); ++i)
                  walk(item->child(i), depth + 1);
          };
    // Only top-level items start a walk; each child follows its parent at once, which gives the
    // depth-first order the tests write out.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

QtVariantProperty* text(
    QtVariantPropertyManager& manager, const QString& name, const QString& value = QString())
{
    QtVariantProperty* p = manager.addProperty(QVariant::String, name);
    // The default null value leaves the property without a value, while an empty but non-null
    // string sets one; the marking test relies on that difference.
    if (!value.isNull())
        p->setValue(value);
    return p;
}

} // namespace

TEST(QtTreePropertyBrowserTest, FollowsInsertionsAndChangesMadeAfterAdding)
{
    QtVariantPropertyManager manager;
    QtTreePropertyBrowser browser;
    QtVariantProperty* top = text(manager, "Top");
    QtVariantProperty* early = text(manager, "early", "1");
    top->addSubProperty(early);
    browser.addProperty(top);
    // Adding the same property again, or a null pointer, is expected to change nothing, so
    // properties() still holds Top alone.
    browser.addProperty(top); // once only
    browser.addProperty(nullptr);

    QtVariantProperty* late = text(manager, "late");
    QtVariantProperty* leaf = text(manager, "leaf", "x");
    // leaf joins late before late joins Top, so the shown tree must take in the whole subtree at
    // once.
    late->addSubProperty(leaf); // a subtree arrives complete
    top->addSubProperty(late);
    late->setValue(QStringLiteral("2"));
    EXPECT_EQ(
        dump(browser.treeWidget()), (QStringList {"Top=", "  early=1", "  late=2", "    leaf=x"}));
    EXPECT_EQ(browser.properties(), QList<QtProperty*> {top});

    // value(0) yields null when the property has no item, and the assert stops the test before
    // that null is dereferenced.
    QTreeWidgetItem* leafItem = browser.items(leaf).value(0);
    ASSERT_NE(leafItem, nullptr);
    EXPECT_TRUE(leafItem->parent()->isExpanded());
    EXPECT_FALSE(leafItem->isDisabled());
    // Disabling the property after its item exists must still reach the item.
    leaf->setEnabled(false);
    EXPECT_TRUE(leafItem->isDisabled());
}

TEST(QtTreePropertyBrowserTest, ShadesOnlyItemsWithoutAValueWhileMarkingIsOn)
{
    QtVariantPropertyManager manager;
    QtTreePropertyBrowser browser;
    QtVariantProperty* heading = text(manager, "Heading");
    // Passing "" gives row a value, unlike heading, which gets none.
    QtVariantProperty* row = text(manager, "row", "");
    heading->addSubProperty(row);
    browser.addProperty(heading);
    QTreeWidgetItem* headingItem = browser.items(heading).value(0);
    QTreeWidgetItem* rowItem = browser.items(row).value(0);

    EXPECT_FALSE(browser.isMarked(headingItem));
    // Marking is switched on after the items exist, so they must be re-checked: heading has no
    // value and becomes marked.
    browser.setPropertiesWithoutValueMarked(true);
    EXPECT_TRUE(browser.isMarked(headingItem));
    EXPECT_FALSE(browser.isMarked(rowItem)); // an empty text is a value
    // Giving heading a value clears its mark while marking stays on.
    heading->setValue(QStringLiteral("now with a value"));
    EXPECT_FALSE(browser.isMarked(headingItem));
    browser.setPropertiesWithoutValueMarked(false);
    EXPECT_FALSE(browser.isMarked(rowItem));
}

TEST(QtTreePropertyBrowserTest, RefusesSubPropertiesThatWouldRepeatOrLoop)
{
    QtVariantPropertyManager manager;
    QtVariantProperty* a = text(manager, "a");
    QtVariantProperty* b = text(manager, "b");
    QtVariantProperty* c = text(manager, "c");
    a->addSubProperty(b);
    b->addSubProperty(c);
    // This call and the next three are each expected to be ignored: b is already a child, a cannot
    // hold itself, c holding a would close the cycle a, b, c, a, and null is not a property.
    a->addSubProperty(b); // already there
    a->addSubProperty(a); // itself
    c->addSubProperty(a); // a loop
    a->addSubProperty(nullptr);
    EXPECT_EQ(a->subProperties(), QList<QtProperty*> {b});
    EXPECT_EQ(b->subProperties(), QList<QtProperty*> {c});
    EXPECT_TRUE(c->subProperties().isEmpty());
}

TEST(QtTreePropertyBrowserTest, KnowsOnlyTextPropertiesAndConvertsValuesToText)
{
    QtVariantPropertyManager manager;
    // The Int type yields null, and the count at the end shows it registers nothing.
    EXPECT_EQ(manager.addProperty(QVariant::Int, "n"), nullptr);
    QtVariantProperty* p = text(manager, "p");
    EXPECT_FALSE(p->hasValue());
    EXPECT_EQ(p->propertyType(), int(QVariant::String));
    // The integer 42 is stored as the text "42".
    p->setValue(42);
    EXPECT_TRUE(p->hasValue());
    EXPECT_EQ(p->value(), QVariant(QStringLiteral("42")));
    EXPECT_EQ(manager.properties().size(), 1u);
}

TEST(QtTreePropertyBrowserTest, ADeletedPropertyLeavesItsParentAndTheTree)
{
    QtVariantPropertyManager manager;
    QtTreePropertyBrowser browser;
    QtVariantProperty* top = text(manager, "Top");
    QtVariantProperty* gone = text(manager, "gone", "1");
    QtVariantProperty* below = text(manager, "below", "2");
    QtVariantProperty* kept = text(manager, "kept", "3");
    gone->addSubProperty(below);
    top->addSubProperty(gone);
    top->addSubProperty(kept);
    browser.addProperty(top);

    // Deleting gone removes it from Top and drops the items of its whole subtree, while below
    // stays alive in the manager, hence three properties at the end.
    delete gone;
    EXPECT_EQ(top->subProperties(), QList<QtProperty*> {kept});
    EXPECT_EQ(dump(browser.treeWidget()), (QStringList {"Top=", "  kept=3"}));
    EXPECT_TRUE(browser.items(below).isEmpty());
    below->setValue(QStringLiteral("ignored")); // no longer shown anywhere
    EXPECT_EQ(dump(browser.treeWidget()), (QStringList {"Top=", "  kept=3"}));
    EXPECT_EQ(manager.properties().size(), 3u);
}

TEST(QtTreePropertyBrowserTest, AManagerDeletedFirstTakesItsItemsAlong)
{
    // Held by unique_ptr so the browser outlives the manager and factory deleted below and is
    // destroyed last.
    auto browser = std::make_unique<QtTreePropertyBrowser>();
    auto* manager = new QtVariantPropertyManager();
    auto* factory = new QtVariantEditorFactory();
    browser->setFactoryForManager(manager, factory);
    EXPECT_EQ(browser->factoryForManager(manager), factory);
    QtVariantProperty* top = text(*manager, "Top");
    top->addSubProperty(text(*manager, "row", ""));
    browser->addProperty(top);
    // grab() renders the widget, so painting runs once with the items here and again after the
    // manager is gone.
    EXPECT_FALSE(browser->grab().isNull()); // paints the items

    delete manager;
    delete factory;
    EXPECT_TRUE(browser->properties().isEmpty());
    EXPECT_EQ(browser->treeWidget()->topLevelItemCount(), 0);
    // The deleted manager's address is only compared here; no factory is expected for it any more.
    EXPECT_EQ(browser->factoryForManager(manager), nullptr);
    EXPECT_FALSE(browser->grab().isNull()); // paints the empty tree
    browser.reset();
}

TEST(QtTreePropertyBrowserTest, ABrowserDeletedFirstLeavesTheManagerWorking)
{
    QtVariantPropertyManager manager;
    QtVariantProperty* top = text(manager, "Top");
    {
        // The browser is destroyed at the end of this block while Top lives on; the calls below
        // must then still work on the manager alone.
        QtTreePropertyBrowser browser;
        browser.addProperty(top);
    }
    top->setValue(QStringLiteral("still fine"));
    top->addSubProperty(text(manager, "row"));
    EXPECT_EQ(top->subProperties().size(), 1);
}

TEST(QtTreePropertyBrowserTest, TheHeightHintCoversEveryRowAndTheHeaderWhenShown)
{
    QtVariantPropertyManager manager;
    QtTreePropertyBrowser browser;
    // With the header hidden, the empty tree's height is a baseline with neither header nor rows.
    browser.setHeaderVisible(false);
    const int empty = browser.treeWidget()->sizeHint().height();
    QtVariantProperty* top = text(manager, "Top");
    browser.addProperty(top);
    const int one = browser.treeWidget()->sizeHint().height();
    top->addSubProperty(text(manager, "a", "1"));
    top->addSubProperty(text(manager, "b", "2"));
    const int three = browser.treeWidget()->sizeHint().height();
    EXPECT_GT(one, empty);
    // Every row must add the same height: if empty were 10 and one 30, three must be 70.
    EXPECT_EQ(three - empty, 3 * (one - empty));
    browser.setHeaderVisible(true);
    EXPECT_GT(browser.treeWidget()->sizeHint().height(), three);

    // The width hint is expected to follow the browser's fixed width.
    browser.setFixedWidth(180);
    EXPECT_EQ(browser.treeWidget()->sizeHint().width(), 180);
}
