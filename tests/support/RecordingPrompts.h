#pragma once
// A Prompts double for the settings bar (DialogSettingsIO): it opens no
// window, records every prompt (kind, title, text) in order and gives fixed
// or queued answers.
//
//   hmtest::RecordingPrompts prompts;
//   DialogSettingsIO::setPrompts(&prompts);
//   prompts.textAnswers = {QString("evening")};
//   ... click "Save to DB" ...
//   EXPECT_EQ(prompts.prompts.front(), (hmtest::Prompt {hmtest::PromptKind::Text,
//       "Save settings to DB as...", "Name:"}));
//   DialogSettingsIO::setPrompts(nullptr);

#include "utils/qt/widgets/DialogSettingsIO.h"

#include <QMessageBox>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

class QWidget;

namespace hmtest {

// The kinds of prompt; the scripted double (ScriptedPrompts.h) uses the last
// five too.
enum class PromptKind {
    Text,
    Question,
    Critical,
    SaveFileName,
    OpenFileName,
    Information,
    Warning,
    Color,
    Print,
    Progress
};

// One prompt: the title is the window title or file dialog caption; the text
// is the label, the message or the file name filter. Prompts compare by kind,
// title and text.
struct Prompt {
    Prompt(PromptKind kind, QString title, QString text, QString dir = QString(),
        QWidget* parent = nullptr)
        : kind(kind), title(std::move(title)), text(std::move(text)), dir(std::move(dir)),
          parent(parent)
    { }

    PromptKind kind;
    QString title;
    QString text;
    QString dir; // the start folder of a file dialog
    QWidget* parent;
    bool operator==(const Prompt& o) const
    {
        return kind == o.kind && title == o.title && text == o.text;
    }
    bool operator!=(const Prompt& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, PromptKind kind);
std::ostream& operator<<(std::ostream& os, const Prompt& prompt);

class RecordingPrompts : public DialogSettingsIO::Prompts {
public:
    QString getText(QWidget* parent, const QString& title, const QString& label, bool* ok) override;
    QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text) override;
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter) override;
    // Recorded as a Progress prompt (title, label); it shows nothing and runs
    // to its end.
    std::unique_ptr<::Prompts::Progress> progress(
        QWidget* parent, const QString& title, const QString& label, int maximum) override;

    // The prompts of one kind, in order.
    std::vector<Prompt> of(PromptKind kind) const;

    // Every prompt, in order.
    std::vector<Prompt> prompts;

    // getText takes the next answer; std::nullopt, or none left, cancels.
    std::deque<std::optional<QString>> textAnswers;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;
    // The name both file prompts return; "" cancels.
    QString fileAnswer;
};

} // namespace hmtest
