/*
 * Implements the settings-bar Prompts double. Every override first appends a Prompt to the public
 * prompts vector and then answers, so a test can compare the whole call sequence afterwards. Text
 * prompts take textAnswers from the front, the question returns the fixed questionAnswer, and both
 * file dialogs return the same fileAnswer. A progress dialog gets an object that never cancels.
 * The stream operators give googletest readable output when prompt comparisons fail.
 */
#include "support/RecordingPrompts.h"

namespace hmtest {

// Names each kind for failure messages. ScriptedPrompts reuses this operator, so its tests'
// expected failure texts depend on these exact strings.
std::ostream& operator<<(std::ostream& os, PromptKind kind)
{
    switch (kind) {
    case PromptKind::Text:
        return os << "text";
    case PromptKind::Question:
        return os << "question";
    case PromptKind::Critical:
        return os << "critical";
    case PromptKind::SaveFileName:
        return os << "save file name";
    case PromptKind::OpenFileName:
        return os << "open file name";
    case PromptKind::Information:
        return os << "information";
    case PromptKind::Warning:
        return os << "warning";
    case PromptKind::Color:
        return os << "colour";
    case PromptKind::Print:
        return os << "print";
    case PromptKind::Progress:
        return os << "progress";
    }
    // Reached only for a value outside the enumerators, since every enumerator returns inside the
    // switch.
    return os << "?";
}

std::ostream& operator<<(std::ostream& os, const Prompt& prompt)
{
    return os << "[" << prompt.kind << ": " << prompt.title.toStdString() << " / "
              << prompt.text.toStdString() << "]";
}

QString RecordingPrompts::getText(
    QWidget* parent, const QString& title, const QString& label, bool* ok)
{
    // Recorded before the answer is looked up, so a prompt with no answer left still appears in
    // prompts.
    prompts.push_back({PromptKind::Text, title, label, QString(), parent});
    std::optional<QString> answer;
    // A std::nullopt entry and an empty queue both leave answer empty, which gives ok false and an
    // empty string. Example: with {"evening", nullopt}, three calls return "evening"/true, then
    // ""/false, then ""/false.
    if (!textAnswers.empty()) {
        answer = textAnswers.front();
        textAnswers.pop_front();
    }
    if (ok)
        *ok = answer.has_value();
    return answer.value_or(QString());
}

QMessageBox::StandardButton RecordingPrompts::question(
    QWidget* parent, const QString& title, const QString& text)
{
    prompts.push_back({PromptKind::Question, title, text, QString(), parent});
    return questionAnswer;
}

void RecordingPrompts::critical(QWidget* parent, const QString& title, const QString& text)
{
    prompts.push_back({PromptKind::Critical, title, text, QString(), parent});
}

QString RecordingPrompts::getSaveFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // The filter goes into text and the start folder into dir, so Prompt equality (kind, title,
    // text) checks the filter but not the folder.
    prompts.push_back({PromptKind::SaveFileName, caption, filter, dir, parent});
    return fileAnswer;
}

QString RecordingPrompts::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    prompts.push_back({PromptKind::OpenFileName, caption, filter, dir, parent});
    return fileAnswer;
}

namespace {

class QuietProgress : public ::Prompts::Progress {
public:
    // Accepts every step, so the caller never sees Cancel; the maximum passed to progress is
    // ignored.
    bool step(int) override { return true; }
    void open() override { }
};

} // namespace

std::unique_ptr<::Prompts::Progress> RecordingPrompts::progress(
    QWidget* parent, const QString& title, const QString& label, int)
{
    prompts.push_back({PromptKind::Progress, title, label, QString(), parent});
    return std::make_unique<QuietProgress>();
}

// Copies the matching prompts in their recorded order; a kind that was never prompted yields an
// empty list.
std::vector<Prompt> RecordingPrompts::of(PromptKind kind) const
{
    std::vector<Prompt> list;
    for (const Prompt& p : prompts)
        if (p.kind == kind)
            list.push_back(p);
    return list;
}

} // namespace hmtest
