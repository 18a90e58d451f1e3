// The recording Prompts double, called the way the settings bar calls it:
// through the Prompts interface.
#include "support/RecordingPrompts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hmtest::Prompt;
using hmtest::PromptKind;

// Drives each override once and then checks the whole recorded sequence, including the prompt
// whose answers had run out.
TEST(RecordingPrompts, RecordsEveryPromptInOrderAndGivesItsAnswers)
{
    hmtest::RecordingPrompts recording;
    recording.textAnswers = {QString("evening"), std::nullopt};
    recording.questionAnswer = QMessageBox::No;
    recording.fileAnswer = "/tmp/x.txt";
    // Calls go through the base interface, so the overrides are reached by virtual dispatch, as
    // the settings bar reaches them.
    DialogSettingsIO::Prompts& prompts = recording;

    bool ok = false;
    EXPECT_EQ(prompts.getText(nullptr, "Save settings to DB as...", "Name:", &ok), "evening");
    EXPECT_TRUE(ok);
    // The queued std::nullopt acts as Cancel: an empty name and ok false.
    EXPECT_EQ(prompts.getText(nullptr, "Rename", "New name:", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompts.getText(nullptr, "Rename", "Again:", &ok), ""); // no answers left
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompts.question(nullptr, "Remove from DB?", "Really?"), QMessageBox::No);
    prompts.critical(nullptr, "Could not save", "Name already exists.");
    EXPECT_EQ(
        prompts.getSaveFileName(nullptr, "Save settings", "/home", "Text (*.txt)"), "/tmp/x.txt");
    EXPECT_EQ(prompts.getOpenFileName(nullptr, "Load settings", "/data", "All (*)"), "/tmp/x.txt");

    const std::vector<Prompt> expected = {
        {PromptKind::Text, "Save settings to DB as...", "Name:"},
        {PromptKind::Text, "Rename", "New name:"},
        {PromptKind::Text, "Rename", "Again:"},
        {PromptKind::Question, "Remove from DB?", "Really?"},
        {PromptKind::Critical, "Could not save", "Name already exists."},
        {PromptKind::SaveFileName, "Save settings", "Text (*.txt)"},
        {PromptKind::OpenFileName, "Load settings", "All (*)"},
    };
    // Prompt equality ignores dir and parent, so the start folders are checked separately below.
    EXPECT_EQ(recording.prompts, expected);
    // Index 5 is the save dialog and 6 the open dialog, following call order.
    EXPECT_EQ(recording.prompts[5].dir, "/home");
    EXPECT_EQ(recording.prompts[6].dir, "/data");
    // of returns copies of just the single critical prompt.
    EXPECT_EQ(recording.of(PromptKind::Critical),
        (std::vector<Prompt> {{PromptKind::Critical, "Could not save", "Name already exists."}}));
}

} // namespace
