/*
 * Tests how the macro system records actions and moves its cursor when the recorded actions are
 * named undo, redo or reset_undo. CountedAction logs its own name into a shared list when it is
 * destroyed, so each test can see which actions the system dropped. The tests also show when the
 * system frees actions: undo and redo entries right after they are handled, the undone tail when a
 * new action arrives, and everything still stored when the system is destroyed. A window-level
 * test checks the name, parameters, extra text and window that are stored for a palette load and
 * for a print.
 */
#include "huemill/core/HuemillMacroSystem.h"

#include "huemill/core/HuemillMacroAction.h"

#include "../MainWindowFixture.h"
#include "support/Files.h"
#include "utils/image/HMImage.h"
#include "utils/palette/PaletteFormat.h"
#include "utils/qt/widgets/Prompts.h"

#include <QFile>
#include <QPrinter>

#include <algorithm>

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Counts its deletions, so the tests see which actions the system dropped.
class CountedAction : public HuemillMacroAction {
public:
    // The action holds a reference to the list, so the list must outlive every action the system
    // frees.
    CountedAction(QStringList& deleted, const QString& name, const QString& parameters = {},
        const QString& extra = {})
        : HuemillMacroAction(nullptr, name, parameters, extra), deleted_(deleted)
    { }
    ~CountedAction() override { deleted_.append(getName()); }

private:
    QStringList& deleted_;
};

class HuemillMacroSystemTest : public ::testing::Test {
protected:
    // Each call hands ownership of a new action to the system.
    void record(const QStringList& names)
    {
        for (const QString& name : names)
            macros_.addMacroAction(new CountedAction(deleted_, name));
    }
    // Lists every stored action, including those past the cursor that have been undone but not
    // dropped.
    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < macros_.count(); ++i)
            list.append(macros_.at(i)->getName());
        return list;
    }

    // Members are destroyed in reverse order, so deleted_ is destroyed after macros_ and stays
    // valid while macros_ frees its actions.
    QStringList deleted_; // outlives the system and its actions
    HuemillMacroSystem macros_;
};

} // namespace

TEST_F(HuemillMacroSystemTest, UndoMovesTheCursorAndTheNextActionReplacesTheUndoneOnes)
{
    record({"cut", "paste", "undo"});
    EXPECT_EQ(names(), (QStringList {"cut", "paste"}));
    EXPECT_EQ(macros_.getCursor(), 1);
    EXPECT_EQ(deleted_, QStringList {"undo"}); // the undo itself is not kept

    // The cursor was at 1, so paste is deleted and copy takes its place.
    record({"copy"});
    EXPECT_EQ(names(), (QStringList {"cut", "copy"}));
    EXPECT_EQ(macros_.getCursor(), 2);
    EXPECT_EQ(deleted_, (QStringList {"undo", "paste"}));
}

TEST_F(HuemillMacroSystemTest, UndoAndRedoAtTheEndsChangeNothingAndStoreNothing)
{
    // With nothing stored, both the undo and the redo are discarded and the cursor stays at 0.
    record({"undo", "redo"});
    EXPECT_EQ(macros_.count(), 0);
    EXPECT_EQ(macros_.getCursor(), 0);
    EXPECT_FALSE(macros_.undo());
    EXPECT_FALSE(macros_.redo());

    // The cursor is already at the end, so this redo only adds a third "redo" to the deleted list.
    record({"load_palette", "invert", "redo"});
    EXPECT_EQ(macros_.getCursor(), 2);
    // The third undo finds the cursor at 0 and changes nothing, but it is still deleted.
    record({"undo", "undo", "undo"});
    EXPECT_EQ(macros_.getCursor(), 0);
    EXPECT_EQ(macros_.count(), 2);
    record({"redo"});
    EXPECT_EQ(macros_.getCursor(), 1);
    EXPECT_EQ(deleted_, (QStringList {"undo", "redo", "redo", "undo", "undo", "undo", "redo"}));
}

TEST_F(HuemillMacroSystemTest, ResettingTheUndoHistoryIsAnOrdinaryAction)
{
    // Unlike undo and redo, reset_undo is stored and moves the cursor forward.
    record({"cut", "reset_undo"});
    EXPECT_EQ(names(), (QStringList {"cut", "reset_undo"}));
    EXPECT_EQ(macros_.getCursor(), 2);
    EXPECT_TRUE(deleted_.isEmpty());
}

// The window records what it did with the texts given: a file name with
// letters outside ASCII as it was, an empty extra left empty, and the
// question an action asks before it runs in a batch.
class HuemillMacroRecordingTest : public MainWindowFixture {
protected:
    // The print dialog answered OK, the printer writing a PDF file.
    class PdfPrompts : public Prompts {
    public:
        // Registering itself as the current prompts lets printImage finish without a dialog. The
        // destructor unregisters it so that no dangling pointer is left behind.
        explicit PdfPrompts(const QString& pdf) : pdf_(pdf) { Prompts::setCurrent(this); }
        ~PdfPrompts() override { Prompts::setCurrent(nullptr); }
        bool print(QWidget*, QPrinter* printer) override
        {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf_);
            return true;
        }

    private:
        QString pdf_;
    };
};

TEST_F(HuemillMacroRecordingTest, KeepsTheThreeTextsAsGiven)
{
    HuemillMainWindow& w = open();
    w.macroRecord();
    // The file name deliberately contains bytes outside ASCII. encodeName turns it into the local
    // file-system encoding before it is written.
    const QString file = home_.filePath(QString::fromUtf8("Farben \xc3\xa4\xc3\xb6.gpl"));
    hmtest::writeFile(QFile::encodeName(file).toStdString(),
        "GIMP Palette\nName: two\n#\n255 0 0 red\n0 0 255 blue\n");
    ASSERT_TRUE(w.loadPalette(file, PF_GIMP));
    auto* px = new unsigned int[4 * 2];
    std::fill(px, px + 4 * 2, 0xFF000000u);
    w.setImage(
        new HMImage(4, 2, HMImage::MODE_RGB, px, Palette<unsigned int>()), QString(), false, false);
    {
        // The scope ends right after the print, which removes this object as the current prompts.
        // The next statement then restores the fixture's prompts.
        PdfPrompts pdf(home_.filePath("print.pdf"));
        w.printImage();
    }
    Prompts::setCurrent(&prompts_);

    const HuemillMacroSystem& macros = w.getMacroSystem();
    // Only the load and the print are recorded. setImage adds no entry.
    ASSERT_EQ(macros.count(), 2);
    EXPECT_EQ(macros.at(0)->getName(), QStringLiteral("load_palette"));
    EXPECT_EQ(macros.at(0)->getParameters(), "filename: " + file + "\n");
    EXPECT_EQ(macros.at(0)->getExtra(), QString());
    EXPECT_EQ(macros.at(1)->getName(), QStringLiteral("print_image"));
    EXPECT_EQ(macros.at(1)->getParameters(), QString());
    EXPECT_EQ(
        macros.at(1)->getExtra(), QStringLiteral("Do you really want to print images in batch?"));
    EXPECT_EQ(macros.at(1)->getWindow(), &w);
}

TEST(HuemillMacroSystemLifetimeTest, DestroyingTheSystemDeletesEveryActionDoneOrUndone)
{
    QStringList deleted;
    {
        HuemillMacroSystem macros;
        for (const char* name : {"cut", "paste", "copy"})
            macros.addMacroAction(new CountedAction(deleted, name));
        // The undo only moves the cursor. The undone copy is still stored and is deleted with the
        // rest.
        ASSERT_TRUE(macros.undo());
    }
    // Destruction frees the actions newest first, including the undone copy.
    EXPECT_EQ(deleted, (QStringList {"copy", "paste", "cut"}));
}
