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
    FakeAction* action(const std::string& id, bool result = true)
    {
        return new FakeAction(log, id, result);
    }
    void record(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            undo.addUndoAction(action(std::to_string(i)));
    }
    Log take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    Log log; // declared before the system, so it outlives the actions
    HuemillUndoSystem undo;
};

} // namespace

TEST_F(HuemillUndoSystemTest, KeepsNineteenOfTwentyFiveChangesAndDropsTheOldestFirst)
{
    record(0, 24);
    EXPECT_EQ(undo.count(), 19);
    EXPECT_EQ(undo.getPosition(), 19);
    EXPECT_EQ(
        take(), (Log {"delete 0", "delete 1", "delete 2", "delete 3", "delete 4", "delete 5"}));

    for (int i = 24; i >= 6; --i) {
        ASSERT_TRUE(undo.canUndo());
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(take(), Log {"undo " + std::to_string(i)});
    }
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.undo()); // the 20th undo
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(undo.getPosition(), 0);
    EXPECT_EQ(undo.count(), 19);
    EXPECT_TRUE(undo.canRedo());
}

TEST_F(HuemillUndoSystemTest, ANewChangeAfterUndosDropsTheRedoTailNewestFirst)
{
    record(0, 4);
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(take(), (Log {"undo 4", "undo 3", "undo 2", "redo 2"}));
    ASSERT_TRUE(undo.undo());
    take();

    undo.addUndoAction(action("new"));
    EXPECT_EQ(take(), (Log {"delete 4", "delete 3", "delete 2"}));
    EXPECT_EQ(undo.count(), 3);
    EXPECT_EQ(undo.getPosition(), 3);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.redo());
    EXPECT_TRUE(take().empty());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(take(), Log {"undo new"});
}

TEST_F(HuemillUndoSystemTest, ACombinedStepUndoesBackwardsAndRedoesInRecordedOrder)
{
    record(0, 0);
    undo.beginCombined(nullptr);
    undo.addUndoAction(action("palette"));
    undo.addUndoAction(action("image"));
    EXPECT_EQ(undo.count(), 1); // nothing reaches the history while the step is open
    undo.endCombined();
    EXPECT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.getPosition(), 2);

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(take(), (Log {"undo image", "undo palette"}));
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(take(), (Log {"redo palette", "redo image"}));
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(take(), (Log {"undo image", "undo palette", "undo 0"}));
}

// A change of several steps that fails half-way: its steps are undone and
// freed, and the history, redo tail included, stays as it was.
TEST_F(HuemillUndoSystemTest, AnAbandonedStepUndoesItsActionsAndLeavesTheHistory)
{
    record(0, 2);
    ASSERT_TRUE(undo.undo());
    take();
    undo.beginCombined(nullptr);
    undo.beginCombined(nullptr); // nested: abandoned with the outer step
    undo.addUndoAction(action("image"));
    undo.addUndoAction(action("palette"));
    undo.abandonCombined();
    EXPECT_EQ(take(), (Log {"undo palette", "undo image", "delete palette", "delete image"}));
    EXPECT_FALSE(undo.isCombinedOpen());
    EXPECT_EQ(undo.count(), 3);
    EXPECT_EQ(undo.getPosition(), 2);
    undo.endCombined(); // the inner end of the abandoned step does nothing
    undo.abandonCombined(); // nor does an abandon without a step
    EXPECT_EQ(undo.count(), 3);
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(take(), Log {"redo 2"});
}

TEST_F(HuemillUndoSystemTest, AnActionThatFailsKeepsThePosition)
{
    undo.addUndoAction(action("ok"));
    undo.addUndoAction(action("stuck", false));
    EXPECT_TRUE(undo.undo()); // there was an action, though it failed
    EXPECT_EQ(undo.getPosition(), 2);
    EXPECT_TRUE(undo.undo());
    EXPECT_EQ(undo.getPosition(), 2);
    EXPECT_EQ(take(), (Log {"undo stuck", "undo stuck"}));
    EXPECT_EQ(undo.count(), 2);
}

TEST_F(HuemillUndoSystemTest, AnActionThatFailsToRedoKeepsThePosition)
{
    FakeAction* flaky = action("flaky");
    undo.addUndoAction(flaky);
    ASSERT_TRUE(undo.undo());
    flaky->setResult(false);
    EXPECT_TRUE(undo.redo());
    EXPECT_EQ(undo.getPosition(), 0);
    EXPECT_TRUE(undo.canRedo());
    flaky->setResult(true);
    EXPECT_TRUE(undo.redo());
    EXPECT_EQ(undo.getPosition(), 1);
    EXPECT_EQ(take(), (Log {"undo flaky", "redo flaky", "redo flaky"}));
}

TEST_F(HuemillUndoSystemTest, ACombinedStepRunsEveryChildEvenWhenOneFails)
{
    undo.beginCombined(nullptr);
    undo.addUndoAction(action("a"));
    undo.addUndoAction(action("b", false));
    undo.addUndoAction(action("c"));
    undo.endCombined();

    EXPECT_TRUE(undo.undo());
    EXPECT_EQ(take(), (Log {"undo c", "undo b", "undo a"}));
    EXPECT_EQ(undo.getPosition(), 1); // the step as a whole failed
    undo.clear();
    EXPECT_EQ(take(), (Log {"delete c", "delete b", "delete a"})); // children last first
}

TEST_F(HuemillUndoSystemTest, ClearEmptiesTheHistoryAndAnEmptyHistoryRefusesBothWays)
{
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.undo());
    EXPECT_FALSE(undo.redo());

    record(0, 3);
    ASSERT_TRUE(undo.undo());
    take();
    undo.clear();
    EXPECT_EQ(take(), (Log {"delete 3", "delete 2", "delete 1", "delete 0"}));
    EXPECT_EQ(undo.count(), 0);
    EXPECT_EQ(undo.getPosition(), 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.undo());
    EXPECT_FALSE(undo.redo());
    EXPECT_TRUE(take().empty());
}

TEST_F(HuemillUndoSystemTest, ClearLeavesAnOpenCombinedStepOpen)
{
    record(0, 1);
    undo.beginCombined(nullptr);
    undo.addUndoAction(action("inside"));
    undo.clear();
    EXPECT_EQ(take(), (Log {"delete 1", "delete 0"}));
    EXPECT_TRUE(undo.isCombinedOpen());
    undo.endCombined();
    EXPECT_EQ(undo.count(), 1);
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(take(), Log {"undo inside"});
}

TEST_F(HuemillUndoSystemTest, NestedBeginsJoinTheOpenStepAndAStrayEndDoesNothing)
{
    undo.endCombined(); // nothing open
    EXPECT_EQ(undo.count(), 0);
    EXPECT_FALSE(undo.isCombinedOpen());

    undo.beginCombined(nullptr);
    undo.addUndoAction(action("a"));
    undo.beginCombined(nullptr);
    undo.addUndoAction(action("b"));
    undo.endCombined();
    EXPECT_TRUE(undo.isCombinedOpen());
    EXPECT_EQ(undo.count(), 0);
    undo.addUndoAction(action("c"));
    undo.endCombined();
    EXPECT_FALSE(undo.isCombinedOpen());
    EXPECT_EQ(undo.count(), 1);
    undo.endCombined(); // one end too many
    EXPECT_EQ(undo.count(), 1);

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(take(), (Log {"undo c", "undo b", "undo a"}));
    EXPECT_FALSE(undo.undo());
}

TEST_F(HuemillUndoSystemTest, TheGuardClosesTheStepOnEveryWayOut)
{
    auto returnsEarly = [this](bool early) {
        HuemillUndoSystem::CombinedGuard guard(undo, nullptr);
        undo.addUndoAction(action("early"));
        if (early)
            return;
        undo.addUndoAction(action("late"));
    };
    returnsEarly(true);
    EXPECT_FALSE(undo.isCombinedOpen());
    EXPECT_EQ(undo.count(), 1);

    EXPECT_THROW(
        {
            HuemillUndoSystem::CombinedGuard outer(undo, nullptr);
            undo.addUndoAction(action("outer"));
            HuemillUndoSystem::CombinedGuard inner(undo, nullptr);
            undo.addUndoAction(action("inner"));
            throw std::runtime_error("command failed");
        },
        std::runtime_error);
    EXPECT_FALSE(undo.isCombinedOpen());
    EXPECT_EQ(undo.count(), 2);

    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(take(), (Log {"undo inner", "undo outer", "undo early"}));
}

TEST_F(HuemillUndoSystemTest, TheLimitAppliesToCombinedStepsToo)
{
    for (int i = 0; i < 30; ++i) {
        HuemillUndoSystem::CombinedGuard guard(undo, nullptr);
        undo.addUndoAction(action("p" + std::to_string(i)));
        undo.addUndoAction(action("i" + std::to_string(i)));
        ASSERT_LE(undo.count(), 19);
    }
    EXPECT_EQ(undo.count(), 19);
    EXPECT_EQ(undo.getLimit(), 20);
    Log log = take();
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
        ASSERT_TRUE(undo.undo());
        undo.beginCombined(nullptr);
        undo.addUndoAction(new FakeAction(log, "open"));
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
    undo.addUndoAction(new HuemillUndoAction(nullptr));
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
