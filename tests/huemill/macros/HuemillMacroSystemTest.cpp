/*
 * Checks HuemillMacroSystem's list of recorded actions and its cursor, using actions that log
 * their own names when deleted, so each test sees which ones the system kept, replaced or freed.
 * Undo and redo actions move the cursor and are deleted at once rather than stored. A new action
 * after undos deletes the undone tail, and destroying the system deletes every action it still
 * owns.
 */
#include "huemill/macros/HuemillMacroSystem.h"

#include "huemill/macros/HuemillMacroAction.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Counts its deletions, so the tests see which actions the system dropped.
class CountedAction : public HuemillMacroAction {
public:
    // Passes a null window, so getWindow returns null; the list given must outlive the action.
    CountedAction(QStringList& deleted, const QString& name, const QString& parameters = {},
        const QString& extra = {})
        : HuemillMacroAction(nullptr, name, parameters, extra), deleted_(deleted)
    { }
    // Logs the name as the action is deleted, which gives the order in which the system frees
    // them.
    ~CountedAction() override { deleted_.append(getName()); }

private:
    QStringList& deleted_;
};

class HuemillMacroSystemTest : public ::testing::Test {
protected:
    void record(const QStringList& names)
    {
        // Each action is handed to the system, which takes ownership of it.
        for (const QString& name : names)
            macros.addMacroAction(new CountedAction(deleted, name));
    }
    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < macros.count(); ++i)
            list.append(macros.at(i)->getName());
        return list;
    }

    // Declared before macros because members are destroyed in reverse order, so the system's
    // deletions still append to a live list.
    QStringList deleted; // outlives the system and its actions
    HuemillMacroSystem macros;
};

} // namespace

TEST_F(HuemillMacroSystemTest, UndoMovesTheCursorAndTheNextActionReplacesTheUndoneOnes)
{
    record({"cut", "paste", "undo"});
    EXPECT_EQ(names(), (QStringList {"cut", "paste"}));
    EXPECT_EQ(macros.getCursor(), 1);
    EXPECT_EQ(deleted, QStringList {"undo"}); // the undo itself is not kept

    // With the cursor at 1 and paste undone, copy replaces paste, which is deleted.
    record({"copy"});
    EXPECT_EQ(names(), (QStringList {"cut", "copy"}));
    EXPECT_EQ(macros.getCursor(), 2);
    EXPECT_EQ(deleted, (QStringList {"undo", "paste"}));
}

TEST_F(HuemillMacroSystemTest, UndoAndRedoAtTheEndsChangeNothingAndStoreNothing)
{
    record({"undo", "redo"});
    EXPECT_EQ(macros.count(), 0);
    EXPECT_EQ(macros.getCursor(), 0);
    EXPECT_FALSE(macros.undo());
    EXPECT_FALSE(macros.redo());

    // The redo at the end is dropped; then three undos from cursor 2 stop at 0, and the third
    // changes nothing but is still deleted.
    record({"load_palette", "invert", "redo"});
    EXPECT_EQ(macros.getCursor(), 2);
    record({"undo", "undo", "undo"});
    EXPECT_EQ(macros.getCursor(), 0);
    EXPECT_EQ(macros.count(), 2);
    record({"redo"});
    EXPECT_EQ(macros.getCursor(), 1);
    // Every undo and redo action appears in arrival order, whether or not it moved the cursor.
    EXPECT_EQ(deleted, (QStringList {"undo", "redo", "redo", "undo", "undo", "undo", "redo"}));
}

TEST_F(HuemillMacroSystemTest, ResettingTheUndoHistoryIsAnOrdinaryAction)
{
    record({"cut", "reset_undo"});
    EXPECT_EQ(names(), (QStringList {"cut", "reset_undo"}));
    EXPECT_EQ(macros.getCursor(), 2);
    EXPECT_TRUE(deleted.isEmpty());
}

TEST_F(HuemillMacroSystemTest, KeepsTheThreeTextsAsGiven)
{
    const QString file = QString::fromUtf8("filename: /tmp/Farben \xc3\xa4\xc3\xb6.gpl\n");
    macros.addMacroAction(new CountedAction(deleted, "load_palette", file));
    macros.addMacroAction(new CountedAction(deleted, "print_palette", "", "Print in batch?"));
    ASSERT_EQ(macros.count(), 2);
    EXPECT_EQ(macros.at(0)->getParameters(), file);
    EXPECT_EQ(macros.at(0)->getExtra(), QString());
    EXPECT_EQ(macros.at(1)->getName(), QStringLiteral("print_palette"));
    EXPECT_EQ(macros.at(1)->getExtra(), QStringLiteral("Print in batch?"));
    EXPECT_EQ(macros.at(1)->getWindow(), nullptr);
}

TEST(HuemillMacroSystemLifetimeTest, DestroyingTheSystemDeletesEveryActionDoneOrUndone)
{
    QStringList deleted;
    {
        HuemillMacroSystem macros;
        for (const char* name : {"cut", "paste", "copy"})
            macros.addMacroAction(new CountedAction(deleted, name));
        // undo returns true when it moves the cursor; the undone copy stays owned.
        ASSERT_TRUE(macros.undo());
    }
    // Deleted in reverse order of adding, the undone copy first.
    EXPECT_EQ(deleted, (QStringList {"copy", "paste", "cut"}));
}
