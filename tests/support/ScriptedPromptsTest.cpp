// The scripted Prompts double, called the way the program calls it: through
// Prompts::current().
#include "support/ScriptedPrompts.h"

#include <QPrinter>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

using hmtest::PromptKind;
using hmtest::ScriptedPrompts;

// The three buttons of the modified-palette warning, also reused in the unexpected-prompt case.
const QMessageBox::StandardButtons SAVE_DISCARD_CANCEL
    = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;

// Scripts nine answers, one for each prompt below and in the same order; reordering either list
// breaks the kind match.
TEST(ScriptedPrompts, AnswersEachPromptFromTheQueueAndRecordsIt)
{
    ScriptedPrompts scripted;
    scripted.answer(ScriptedPrompts::button(PromptKind::Warning, QMessageBox::Discard));
    scripted.answer(ScriptedPrompts::openFile("/data/a.map", "Fractint map (*.map)"));
    scripted.answer(ScriptedPrompts::saveFile("/data/b.gpl")); // keeps the preselected filter
    scripted.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Ok));
    scripted.answer(ScriptedPrompts::button(PromptKind::Question, QMessageBox::No));
    scripted.answer(ScriptedPrompts::button(PromptKind::Information, QMessageBox::Ok));
    scripted.answer(ScriptedPrompts::print(true));
    scripted.answer(ScriptedPrompts::text("evening"));
    scripted.answer(ScriptedPrompts::cancelText());
    // The constructor has already installed the double, so current() returns it.
    Prompts& prompts = Prompts::current();
    ASSERT_EQ(&prompts, &scripted);

    EXPECT_EQ(prompts.warning(nullptr, "Huemill", "The palette has been modified.",
                  SAVE_DISCARD_CANCEL, QMessageBox::Save),
        QMessageBox::Discard);
    // The preselected filter; getOpenFileName overwrites it with the scripted one.
    QString filter = "GIMP palette (*.gpl)";
    EXPECT_EQ(prompts.getOpenFileName(nullptr, "Load palette", "/data",
                  "GIMP palette (*.gpl);;Fractint map (*.map)", &filter),
        "/data/a.map");
    EXPECT_EQ(filter, "Fractint map (*.map)");
    EXPECT_EQ(prompts.getSaveFileName(nullptr, "Save palette", "/data",
                  "GIMP palette (*.gpl);;Fractint map (*.map)", &filter),
        "/data/b.gpl");
    // Unchanged, because saveFile was scripted without a filter.
    EXPECT_EQ(filter, "Fractint map (*.map)");
    // The settings bar's short forms reach the full forms.
    prompts.critical(nullptr, "Could not save", "Name already exists.");
    // The short question is recorded with Yes and No, and No is in that set, so it is returned.
    EXPECT_EQ(prompts.question(nullptr, "Remove from DB?", "Really?"), QMessageBox::No);
    EXPECT_EQ(prompts.information(
                  nullptr, "About", "Huemill", QMessageBox::NoButton, QMessageBox::NoButton),
        QMessageBox::Ok); // no buttons: Qt shows Ok
    // Only the pointer is compared later; nothing is printed.
    QPrinter printer;
    EXPECT_TRUE(prompts.print(nullptr, &printer));
    bool ok = false;
    EXPECT_EQ(prompts.getText(nullptr, "Save settings to DB as...", "Name:", &ok), "evening");
    EXPECT_TRUE(ok);
    EXPECT_EQ(prompts.getText(nullptr, "Rename", "New name:", &ok), "");
    EXPECT_FALSE(ok);

    // All nine answers were used, so the destructor adds no failure.
    EXPECT_TRUE(scripted.answers.empty());
    const std::vector<ScriptedPrompts::Shown>& shown = scripted.prompts;
    // Nine records for nine prompts; the indexes below follow call order.
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[0].kind, PromptKind::Warning);
    EXPECT_EQ(shown[0].title, "Huemill");
    EXPECT_EQ(shown[0].text, "The palette has been modified.");
    EXPECT_EQ(shown[0].buttons, SAVE_DISCARD_CANCEL);
    EXPECT_EQ(shown[0].defaultButton, QMessageBox::Save);
    EXPECT_EQ(shown[1].kind, PromptKind::OpenFileName);
    EXPECT_EQ(shown[1].title, "Load palette");
    EXPECT_EQ(shown[1].dir, "/data");
    EXPECT_EQ(shown[1].text, "GIMP palette (*.gpl);;Fractint map (*.map)");
    EXPECT_EQ(shown[1].preselectedFilter, "GIMP palette (*.gpl)");
    EXPECT_TRUE(shown[1].reportsFilter);
    EXPECT_EQ(shown[2].kind, PromptKind::SaveFileName);
    EXPECT_EQ(shown[2].preselectedFilter, "Fractint map (*.map)");
    EXPECT_EQ(shown[3].kind, PromptKind::Critical);
    // The short critical form recorded Ok as its only button.
    EXPECT_EQ(shown[3].buttons, QMessageBox::Ok);
    EXPECT_EQ(shown[4].kind, PromptKind::Question);
    EXPECT_EQ(shown[4].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shown[6].printer, &printer);
    EXPECT_EQ(shown[8].title, "Rename");
    EXPECT_EQ(shown[8].text, "New name:");
    // Two text prompts: the accepted one and the cancelled one.
    EXPECT_EQ(scripted.of(PromptKind::Text).size(), 2u);
}

TEST(ScriptedPrompts, ALivePreviewReceivesTheScriptedCurrentColors)
{
    ScriptedPrompts scripted;
    scripted.answer(ScriptedPrompts::color(QColor(1, 2, 3), {QColor(10, 0, 0), QColor(20, 0, 0)}));
    scripted.answer(ScriptedPrompts::color(QColor())); // cancelled
    std::vector<QColor> seen;
    // The lambda receives both scripted colours before the chosen colour comes back.
    EXPECT_EQ(Prompts::current().getColor(nullptr, QColor(9, 9, 9), "Fill colour",
                  [&](const QColor& c) { seen.push_back(c); }),
        QColor(1, 2, 3));
    EXPECT_EQ(seen, (std::vector<QColor> {QColor(10, 0, 0), QColor(20, 0, 0)}));
    // An empty std::function is recorded without a live preview, and the invalid scripted colour
    // is returned.
    EXPECT_FALSE(
        Prompts::current().getColor(nullptr, QColor(9, 9, 9), "Fill colour", {}).isValid());
    ASSERT_EQ(scripted.prompts.size(), 2u);
    EXPECT_EQ(scripted.prompts[0].initialColor, QColor(9, 9, 9));
    EXPECT_EQ(scripted.prompts[0].title, "Fill colour");
    EXPECT_TRUE(scripted.prompts[0].livePreview);
    EXPECT_FALSE(scripted.prompts[1].livePreview);
}

TEST(ScriptedPrompts, InstallsItselfForItsLifetime)
{
    {
        ScriptedPrompts outer;
        {
            ScriptedPrompts inner;
            EXPECT_EQ(&Prompts::current(), &inner);
        }
        // Destroying inner restored outer, because outer's type is not plain Prompts.
        EXPECT_EQ(&Prompts::current(), &outer);
    }
    EXPECT_EQ(typeid(Prompts::current()), typeid(Prompts)); // Qt's dialogs again
}

// One prompt of each kind, none expected: each fails the test on its own and
// gets its Cancel value.
int unexpectedKind = 0;

// Makes the one prompt chosen by unexpectedKind against an empty queue, so it fails with no answer
// left; the empty queue also keeps the destructor silent.
void oneUnexpectedPrompt()
{
    ScriptedPrompts scripted;
    Prompts& p = Prompts::current();
    QString filter = "A (*.a)";
    bool ok = true;
    switch (unexpectedKind) {
    case 0:
        EXPECT_EQ(
            p.warning(nullptr, "Huemill", "Save changes?", SAVE_DISCARD_CANCEL, QMessageBox::Save),
            QMessageBox::Cancel);
        break;
    case 1: // a short form
        EXPECT_EQ(p.question(nullptr, "Remove from DB?", "Really?"), QMessageBox::Cancel);
        break;
    case 2:
        // A cancelled open dialog leaves the caller's filter as it was.
        EXPECT_EQ(p.getOpenFileName(nullptr, "Open", "/", "A (*.a);;B (*.b)", &filter), "");
        EXPECT_EQ(filter, "A (*.a)");
        break;
    case 3:
        // The short save form, which reaches the full form through Prompts.
        EXPECT_EQ(p.getSaveFileName(nullptr, "Save", "/", "A (*.a)"), "");
        break;
    case 4:
        EXPECT_FALSE(p.getColor(nullptr, Qt::red, "Colour", {}).isValid());
        break;
    case 5:
        // A null printer is accepted; the pointer is only recorded.
        EXPECT_FALSE(p.print(nullptr, nullptr));
        break;
    case 6:
        EXPECT_EQ(p.getText(nullptr, "Name", "Name:", &ok), "");
        EXPECT_FALSE(ok);
        break;
    }
    EXPECT_EQ(scripted.prompts.size(), 1u); // recorded all the same
}

TEST(ScriptedPrompts, AnUnexpectedPromptFailsTheTestAndGetsCancel)
{
    // The expected substring of each case's failure. Only the warning also includes the no-answer
    // reason; the others stop at the prompt's own text.
    const char* const failures[] = {
        "unexpected prompt, warning \"Huemill\": \"Save changes?\": no scripted answer left",
        "unexpected prompt, question \"Remove from DB?\": \"Really?\"",
        "unexpected prompt, open file name \"Open\": \"A (*.a);;B (*.b)\"",
        "unexpected prompt, save file name \"Save\"",
        "unexpected prompt, colour \"Colour\"",
        "unexpected prompt, print",
        "unexpected prompt, text \"Name\": \"Name:\"",
    };
    // Sets the file-level counter that oneUnexpectedPrompt reads; seven values cover cases 0 to 6.
    for (unexpectedKind = 0; unexpectedKind < 7; ++unexpectedKind)
        EXPECT_NONFATAL_FAILURE(oneUnexpectedPrompt(), failures[unexpectedKind]);
}

// The next answer is for another kind of prompt: it stays for that prompt.
void answerForAnotherKind()
{
    // The open-file answer stays queued through the mismatched critical prompt.
    ScriptedPrompts scripted;
    scripted.answer(ScriptedPrompts::openFile("/a.gpl"));
    // The kind mismatch fails and gives Cancel without consuming the answer.
    EXPECT_EQ(Prompts::current().critical(nullptr, "Could not load", "Broken file.",
                  QMessageBox::Ok, QMessageBox::NoButton),
        QMessageBox::Cancel);
    // The same answer now matches, so the queue ends empty and the destructor adds no second
    // failure.
    EXPECT_EQ(Prompts::current().getOpenFileName(nullptr, "Open", "/", "*.gpl", nullptr), "/a.gpl");
}

void answersLeftOver()
{
    ScriptedPrompts scripted;
    // The unused answer is reported only when scripted goes out of scope.
    scripted.answer(ScriptedPrompts::print(true));
}

void buttonNotInTheBox()
{
    ScriptedPrompts scripted;
    // Discard is not among the offered buttons (only Ok), so the result is Cancel.
    scripted.answer(ScriptedPrompts::button(PromptKind::Critical, QMessageBox::Discard));
    EXPECT_EQ(Prompts::current().critical(
                  nullptr, "Could not save", "Disk full.", QMessageBox::Ok, QMessageBox::NoButton),
        QMessageBox::Cancel);
}

void filterNotOffered()
{
    ScriptedPrompts scripted;
    // "Text (*.txt)" is not the single offered filter, so the name is refused and an empty string
    // comes back.
    scripted.answer(ScriptedPrompts::saveFile("/a.txt", "Text (*.txt)"));
    QString filter;
    EXPECT_EQ(Prompts::current().getSaveFileName(nullptr, "Save", "/", "A (*.a)", &filter), "");
}

// Each helper must produce exactly one non-fatal failure containing the given text.
TEST(ScriptedPrompts, AScriptThatDoesNotFitFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(answerForAnotherKind(),
        "unexpected prompt, critical \"Could not load\": \"Broken file.\": the next scripted "
        "answer is for a open file name prompt");
    EXPECT_NONFATAL_FAILURE(
        answersLeftOver(), "1 scripted answer(s) not used; the next is for a print prompt");
    EXPECT_NONFATAL_FAILURE(buttonNotInTheBox(), "is not in the box critical \"Could not save\"");
    EXPECT_NONFATAL_FAILURE(
        filterNotOffered(), "the scripted filter \"Text (*.txt)\" is not offered");
}

} // namespace
