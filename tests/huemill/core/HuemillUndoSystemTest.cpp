/*
 * Tests the undo history: its limit, its position and redo tail, combined steps that group several
 * actions, and the point at which each action is freed. FakeAction appends each undo, redo and
 * destruction to a shared log, and can be told to report failure. The fixture's take() empties
 * that log, so each check sees only the calls made since the previous one. The tests show that a
 * failed action leaves the position in place. Combined steps nest into their outermost open step,
 * and CombinedGuard ends an open step whether its scope is left normally or by an exception.
 * Clearing or destroying the system frees actions newest first.
 */
#include "huemill/core/HuemillUndoSystem.h"

#include "huemill/core/HuemillUndoAction.h"
#include "huemill/core/HuemillUndoAction_Combined.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Writes every undo, redo and deletion into a shared log, so the tests see
// the order of calls and that every action is freed exactly once.
class FakeAction : public HuemillUndoAction {
public:
    // result is what both undo and redo report until setResult changes it.
    FakeAction(std::vector<std::string>& log, std::string id, bool result = true)
        : HuemillUndoAction(nullptr), log_(log), id_(std::move(id)), result_(result)
    { }
    ~FakeAction() override { log_.push_back("delete " + id_); }
    void setResult(bool result) { result_ = result; }
    bool undo() override
    {
        log_.push_back("undo " + id_);
        return result_;
    }
    bool redo() override
    {
        log_.push_back("redo " + id_);
        return result_;
    }

private:
    std::vector<std::string>& log_;
    std::string id_;
    bool result_;
};

using Log = std::vector<std::string>;

class HuemillUndoSystemTest : public ::testing::Test {
protected:
    // The system takes ownership of the returned action and frees it. The action then logs "delete
    // id".
    FakeAction* action(const std::string& id, bool result = true)
    {
        return new FakeAction(log_, id, result);
    }
    // Both bounds are inclusive: record(0, 24) adds 25 actions named 0 to 24.
    void record(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            undo_.addUndoAction(action(std::to_string(i)));
    }
    // Swapping hands the caller everything logged so far and leaves log_ empty for the next check.
    Log take()
    {
        Log taken;
        taken.swap(log_);
        return taken;
    }

    Log log_; // declared before the system, so it outlives the actions
    HuemillUndoSystem undo_;
};

} // namespace

TEST_F(HuemillUndoSystemTest, KeepsNineteenOfTwentyFiveChangesAndDropsTheOldestFirst)
{
    // The limit is 20, yet only 19 of the 25 actions remain. Dropping the oldest actions while
    // they are added costs 25 - 19 = 6 deletions, namely 0 to 5.
    record(0, 24);
    EXPECT_EQ(undo_.count(), 19);
    EXPECT_EQ(undo_.getPosition(), 19);
    EXPECT_EQ(
        take(), (Log {"delete 0", "delete 1", "delete 2", "delete 3", "delete 4", "delete 5"}));

    // The 19 undos run from 24 down to 6, one action each.
    for (int i = 24; i >= 6; --i) {
        ASSERT_TRUE(undo_.canUndo());
        ASSERT_TRUE(undo_.undo());
        EXPECT_EQ(take(), Log {"undo " + std::to_string(i)});
    }
    EXPECT_FALSE(undo_.canUndo());
    EXPECT_FALSE(undo_.undo()); // the 20th undo
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(undo_.getPosition(), 0);
    // Undoing changes the position only. All 19 actions stay stored for redo.
    EXPECT_EQ(undo_.count(), 19);
    EXPECT_TRUE(undo_.canRedo());
}

TEST_F(HuemillUndoSystemTest, ANewChangeAfterUndosDropsTheRedoTailNewestFirst)
{
    // Three undos bring the position from 5 to 2, the redo brings it back to 3, and the final undo
    // leaves it at 2 with 2, 3 and 4 in the redo tail.
    record(0, 4);
    ASSERT_TRUE(undo_.undo());
    ASSERT_TRUE(undo_.undo());
    ASSERT_TRUE(undo_.undo());
    ASSERT_TRUE(undo_.redo());
    EXPECT_EQ(take(), (Log {"undo 4", "undo 3", "undo 2", "redo 2"}));
    ASSERT_TRUE(undo_.undo());
    take();

    // The tail is deleted newest first, and the history becomes 0, 1 and new.
    undo_.addUndoAction(action("new"));
    EXPECT_EQ(take(), (Log {"delete 4", "delete 3", "delete 2"}));
    EXPECT_EQ(undo_.count(), 3);
    EXPECT_EQ(undo_.getPosition(), 3);
    EXPECT_FALSE(undo_.canRedo());
    EXPECT_FALSE(undo_.redo());
    EXPECT_TRUE(take().empty());
    ASSERT_TRUE(undo_.undo());
    EXPECT_EQ(take(), Log {"undo new"});
}

TEST_F(HuemillUndoSystemTest, ACombinedStepUndoesBackwardsAndRedoesInRecordedOrder)
{
    record(0, 0);
    // With the step open, the added actions wait inside it. endCombined turns them into a single
    // history entry.
    undo_.beginCombined(nullptr);
    undo_.addUndoAction(action("palette"));
    undo_.addUndoAction(action("image"));
    EXPECT_EQ(undo_.count(), 1); // nothing reaches the history while the step is open
    undo_.endCombined();
    EXPECT_EQ(undo_.count(), 2);
    EXPECT_EQ(undo_.getPosition(), 2);

    ASSERT_TRUE(undo_.undo());
    // One undo of the combined step runs its children in reverse order.
    EXPECT_EQ(take(), (Log {"undo image", "undo palette"}));
    ASSERT_TRUE(undo_.redo());
    EXPECT_EQ(take(), (Log {"redo palette", "redo image"}));
    ASSERT_TRUE(undo_.undo());
    ASSERT_TRUE(undo_.undo());
    EXPECT_EQ(take(), (Log {"undo image", "undo palette", "undo 0"}));
}

// A change of several steps that fails half-way: its steps are undone and
// freed, and the history, redo tail included, stays as it was.
TEST_F(HuemillUndoSystemTest, AnAbandonedStepUndoesItsActionsAndLeavesTheHistory)
{
    // The undo puts 2 into the redo tail, which the abandoned step must not drop.
    record(0, 2);
    ASSERT_TRUE(undo_.undo());
    take();
    undo_.beginCombined(nullptr);
    undo_.beginCombined(nullptr); // nested: abandoned with the outer step
    undo_.addUndoAction(action("image"));
    undo_.addUndoAction(action("palette"));
    undo_.abandonCombined();
    // The children are undone and then freed, each time in reverse order of addition.
    EXPECT_EQ(take(), (Log {"undo palette", "undo image", "delete palette", "delete image"}));
    EXPECT_FALSE(undo_.isCombinedOpen());
    EXPECT_EQ(undo_.count(), 3);
    EXPECT_EQ(undo_.getPosition(), 2);
    undo_.endCombined(); // the inner end of the abandoned step does nothing
    undo_.abandonCombined(); // nor does an abandon without a step
    EXPECT_EQ(undo_.count(), 3);
    ASSERT_TRUE(undo_.redo());
    EXPECT_EQ(take(), Log {"redo 2"});
}

TEST_F(HuemillUndoSystemTest, AnActionThatFailsKeepsThePosition)
{
    undo_.addUndoAction(action("ok"));
    // This action reports failure on undo, so the position stays at 2 and ok is never reached.
    undo_.addUndoAction(action("stuck", false));
    // undo reports true because an action was there to try, even though that action failed.
    EXPECT_TRUE(undo_.undo()); // there was an action, though it failed
    EXPECT_EQ(undo_.getPosition(), 2);
    EXPECT_TRUE(undo_.undo());
    EXPECT_EQ(undo_.getPosition(), 2);
    EXPECT_EQ(take(), (Log {"undo stuck", "undo stuck"}));
    EXPECT_EQ(undo_.count(), 2);
}

TEST_F(HuemillUndoSystemTest, AnActionThatFailsToRedoKeepsThePosition)
{
    FakeAction* flaky = action("flaky");
    undo_.addUndoAction(flaky);
    ASSERT_TRUE(undo_.undo());
    // From now on, redo fails and undo still succeeds.
    flaky->setResult(false);
    EXPECT_TRUE(undo_.redo());
    EXPECT_EQ(undo_.getPosition(), 0);
    EXPECT_TRUE(undo_.canRedo());
    flaky->setResult(true);
    // Once the action succeeds, the same redo moves the position to 1.
    EXPECT_TRUE(undo_.redo());
    EXPECT_EQ(undo_.getPosition(), 1);
    EXPECT_EQ(take(), (Log {"undo flaky", "redo flaky", "redo flaky"}));
}

TEST_F(HuemillUndoSystemTest, ACombinedStepRunsEveryChildEvenWhenOneFails)
{
    undo_.beginCombined(nullptr);
    undo_.addUndoAction(action("a"));
    undo_.addUndoAction(action("b", false));
    undo_.addUndoAction(action("c"));
    undo_.endCombined();

    // b fails, but c and a are still undone.
    EXPECT_TRUE(undo_.undo());
    EXPECT_EQ(take(), (Log {"undo c", "undo b", "undo a"}));
    // A single failing child counts as failure of the whole step, so the position stays at 1.
    EXPECT_EQ(undo_.getPosition(), 1); // the step as a whole failed
    undo_.clear();
    EXPECT_EQ(take(), (Log {"delete c", "delete b", "delete a"})); // children last first
}

TEST_F(HuemillUndoSystemTest, ClearEmptiesTheHistoryAndAnEmptyHistoryRefusesBothWays)
{
    EXPECT_FALSE(undo_.canUndo());
    EXPECT_FALSE(undo_.canRedo());
    EXPECT_FALSE(undo_.undo());
    EXPECT_FALSE(undo_.redo());

    // One undo leaves 3 as the redo tail. clear frees it too, newest first.
    record(0, 3);
    ASSERT_TRUE(undo_.undo());
    take();
    undo_.clear();
    EXPECT_EQ(take(), (Log {"delete 3", "delete 2", "delete 1", "delete 0"}));
    EXPECT_EQ(undo_.count(), 0);
    EXPECT_EQ(undo_.getPosition(), 0);
    EXPECT_FALSE(undo_.canUndo());
    EXPECT_FALSE(undo_.canRedo());
    EXPECT_FALSE(undo_.undo());
    EXPECT_FALSE(undo_.redo());
    EXPECT_TRUE(take().empty());
}

TEST_F(HuemillUndoSystemTest, ClearLeavesAnOpenCombinedStepOpen)
{
    record(0, 1);
    undo_.beginCombined(nullptr);
    undo_.addUndoAction(action("inside"));
    // clear frees the history only. The open step keeps its child inside it.
    undo_.clear();
    EXPECT_EQ(take(), (Log {"delete 1", "delete 0"}));
    EXPECT_TRUE(undo_.isCombinedOpen());
    // The step that survived the clear becomes the only history entry.
    undo_.endCombined();
    EXPECT_EQ(undo_.count(), 1);
    ASSERT_TRUE(undo_.undo());
    EXPECT_EQ(take(), Log {"undo inside"});
}

TEST_F(HuemillUndoSystemTest, NestedBeginsJoinTheOpenStepAndAStrayEndDoesNothing)
{
    undo_.endCombined(); // nothing open
    EXPECT_EQ(undo_.count(), 0);
    EXPECT_FALSE(undo_.isCombinedOpen());

    undo_.beginCombined(nullptr);
    undo_.addUndoAction(action("a"));
    // A nested begin joins the outer step, and the matching inner end only closes the nesting
    // level. The step stays open.
    undo_.beginCombined(nullptr);
    undo_.addUndoAction(action("b"));
    undo_.endCombined();
    EXPECT_TRUE(undo_.isCombinedOpen());
    EXPECT_EQ(undo_.count(), 0);
    undo_.addUndoAction(action("c"));
    undo_.endCombined();
    EXPECT_FALSE(undo_.isCombinedOpen());
    EXPECT_EQ(undo_.count(), 1);
    // With nothing open, this end is ignored and adds no empty step.
    undo_.endCombined(); // one end too many
    EXPECT_EQ(undo_.count(), 1);

    // a, b and c form one step, so a single undo runs all three in reverse order.
    ASSERT_TRUE(undo_.undo());
    EXPECT_EQ(take(), (Log {"undo c", "undo b", "undo a"}));
    EXPECT_FALSE(undo_.undo());
}

TEST_F(HuemillUndoSystemTest, TheGuardClosesTheStepOnEveryWayOut)
{
    // The guard begins the step in its constructor and ends it in its destructor, so the early
    // return still ends the step with just "early" in it.
    auto returnsEarly = [this](bool early) {
        HuemillUndoSystem::CombinedGuard guard(undo_, nullptr);
        undo_.addUndoAction(action("early"));
        if (early)
            return;
        undo_.addUndoAction(action("late"));
    };
    returnsEarly(true);
    EXPECT_FALSE(undo_.isCombinedOpen());
    EXPECT_EQ(undo_.count(), 1);

    // Both guards are destroyed during stack unwinding. The step is ended and kept rather than
    // abandoned, which is why count becomes 2 and "outer" and "inner" are later undone.
    EXPECT_THROW(
        {
            HuemillUndoSystem::CombinedGuard outer(undo_, nullptr);
            undo_.addUndoAction(action("outer"));
            HuemillUndoSystem::CombinedGuard inner(undo_, nullptr);
            undo_.addUndoAction(action("inner"));
            throw std::runtime_error("command failed");
        },
        std::runtime_error);
    EXPECT_FALSE(undo_.isCombinedOpen());
    EXPECT_EQ(undo_.count(), 2);

    ASSERT_TRUE(undo_.undo());
    ASSERT_TRUE(undo_.undo());
    EXPECT_EQ(take(), (Log {"undo inner", "undo outer", "undo early"}));
}

TEST_F(HuemillUndoSystemTest, TheLimitAppliesToCombinedStepsToo)
{
    // Each loop iteration ends one combined step with two children. Since the count never exceeds
    // 19, the oldest step is dropped as the new one is ended.
    for (int i = 0; i < 30; ++i) {
        HuemillUndoSystem::CombinedGuard guard(undo_, nullptr);
        undo_.addUndoAction(action("p" + std::to_string(i)));
        undo_.addUndoAction(action("i" + std::to_string(i)));
        ASSERT_LE(undo_.count(), 19);
    }
    EXPECT_EQ(undo_.count(), 19);
    EXPECT_EQ(undo_.getLimit(), 20);
    Log log = take();
    // 30 - 19 = 11 steps are dropped, p0/i0 to p10/i10. Each step frees its children last first,
    // which is why i0 is the first deletion and p10 the last.
    ASSERT_EQ(log.size(), 22u); // eleven steps of two
    EXPECT_EQ(log.front(), "delete i0");
    EXPECT_EQ(log.back(), "delete p10");
}

TEST(HuemillUndoSystemLifetimeTest, DestroyingTheSystemFreesTheHistoryAndAnOpenStep)
{
    Log log;
    {
        HuemillUndoSystem undo;
        for (int i = 0; i < 3; ++i)
            undo.addUndoAction(new FakeAction(log, std::to_string(i)));
        // The undo leaves action 2 in the redo tail, and it is freed with the rest.
        ASSERT_TRUE(undo.undo());
        undo.beginCombined(nullptr);
        undo.addUndoAction(new FakeAction(log, "open"));
        // Clearing the log leaves only the deletions caused by destruction: the three history
        // actions and then the open step's child.
        log.clear();
    }
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "delete open");
}

TEST(HuemillUndoActionTest, StepsThatChangeNothingStillMoveThePosition)
{
    // A plain action and an empty combined step succeed without changing
    // anything, so the history passes over them instead of sticking there.
    HuemillUndoSystem undo;
    // A plain HuemillUndoAction succeeds on undo and redo without doing anything.
    undo.addUndoAction(new HuemillUndoAction(nullptr));
    // An empty combined step is still recorded as an entry, as the count of 2 shows.
    undo.beginCombined(nullptr);
    undo.endCombined();
    ASSERT_EQ(undo.count(), 2);
    ASSERT_EQ(undo.getPosition(), 2);
    for (int position : {1, 0}) {
        EXPECT_TRUE(undo.undo());
        EXPECT_EQ(undo.getPosition(), position);
    }
    EXPECT_FALSE(undo.canUndo());
    for (int position : {1, 2}) {
        EXPECT_TRUE(undo.redo());
        EXPECT_EQ(undo.getPosition(), position);
    }
    EXPECT_FALSE(undo.canRedo());
}
