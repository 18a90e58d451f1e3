#pragma once
// A Prompts double for the whole program: installed for its lifetime, it
// opens no window, records every prompt (kind, title, text, buttons, ...) in
// order and answers each from a queue of scripted answers. A prompt the
// script does not expect (no answer left, or the next answer is for another
// kind) fails the test and gets Cancel: the Cancel button, no file name, the
// invalid colour, no print, no text. Answers left over when the double ends
// fail the test too.
//
//   hmtest::ScriptedPrompts prompts; // installed until the end of the scope
//   using hmtest::ScriptedPrompts;
//   prompts.answer(ScriptedPrompts::button(hmtest::PromptKind::Warning, QMessageBox::Discard));
//   prompts.answer(ScriptedPrompts::openFile("/tmp/a.gpl", "GIMP palette (*.gpl)"));
//   window.loadPalette(); // asks to save the changes, then for a file
//   ASSERT_EQ(prompts.prompts.size(), 2u);
//   EXPECT_EQ(prompts.prompts[0].kind, hmtest::PromptKind::Warning);
//   EXPECT_EQ(prompts.prompts[0].buttons,
//       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
//
// Every short form of Prompts reaches the full form it stands for, so a
// question with Yes and No is recorded as a question with those buttons.
//
// A progress is no question: it takes no answer from the queue and is kept
// apart, in `progresses`, with the steps it was told. It runs to its end
// unless `cancelProgressAt` holds an entry for it (and records an open()
// as `opened`):
//   prompts.cancelProgressAt = {0}; // the next progress: Cancel at its first step

#include "support/RecordingPrompts.h"
#include "utils/qt/widgets/Prompts.h"

#include <QColor>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class QPrinter;
class QWidget;

namespace hmtest {

class ScriptedPrompts : public Prompts {
public:
    // One prompt as the program asked for it.
    struct Shown {
        PromptKind kind;
        QString title; // window title or dialog caption
        QString text; // message, label, or a file dialog's filter list
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton; // message boxes
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        Qt::TextFormat format = Qt::PlainText; // message boxes: how the text is shown
        QString dir; // file dialogs: the start folder
        QString preselectedFilter; // file dialogs: the filter asked to be selected
        bool reportsFilter = false; // file dialogs: the caller wants the chosen filter back
        QColor initialColor; // colour dialog
        bool livePreview = false; // colour dialog: the caller receives current colours
        QPrinter* printer = nullptr;
        QWidget* parent = nullptr;
    };

    // One scripted answer, for the kind it names.
    struct Answer {
        PromptKind kind;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text; // the file name or the line of text
        QString filter; // the filter reported as chosen; "" keeps the preselected one
        QColor color;
        std::vector<QColor> currentColors; // handed to a live preview before the answer
        bool accepted = true; // text and print
    };

    // One progress as the program opened it, and what became of it.
    struct ShownProgress {
        QString title;
        QString label;
        int maximum = 0;
        QWidget* parent = nullptr;
        std::vector<int> steps; // the values told, in order
        bool opened = false; // shown at once (Progress::open)
        bool cancelled = false; // a step was answered with Cancel
        bool closed = false; // the program has let go of it
    };

    // The button pressed in a message box of the kind given (Information,
    // Question, Warning or Critical).
    static Answer button(PromptKind box, QMessageBox::StandardButton pressed);
    // The file prompts; "" cancels.
    static Answer openFile(const QString& name, const QString& filter = QString());
    static Answer saveFile(const QString& name, const QString& filter = QString());
    // A colour; the invalid colour cancels. A live preview first receives
    // each of currentColors, as if the user pointed at them.
    static Answer color(const QColor& chosen, std::vector<QColor> currentColors = {});
    static Answer print(bool accepted);
    static Answer text(const QString& line);
    static Answer cancelText();

    // Installs itself (Prompts::setCurrent) until it is destroyed.
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Appends to the queue.
    void answer(Answer next) { answers.push_back(std::move(next)); }

    // The prompts of one kind, in order.
    std::vector<Shown> of(PromptKind kind) const;

    // Every prompt, in order, expected or not.
    std::vector<Shown> prompts;
    // Every progress, in order.
    std::vector<ShownProgress> progresses;
    // Each progress takes the next entry: the step (0 the first) answered
    // with Cancel. None left: the progress runs to its end.
    std::deque<int> cancelProgressAt;
    // The answers still to give, the next first.
    std::deque<Answer> answers;

    QMessageBox::StandardButton information(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, Qt::TextFormat format = Qt::PlainText) override;
    QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        Qt::TextFormat format = Qt::PlainText) override;
    QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        Qt::TextFormat format = Qt::PlainText) override;
    QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        Qt::TextFormat format = Qt::PlainText) override;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter) override;
    QColor getColor(QWidget* parent, const QColor& initial, const QString& title,
        const std::function<void(const QColor&)>& onCurrentColor) override;
    bool print(QWidget* parent, QPrinter* printer) override;
    QString getText(QWidget* parent, const QString& title, const QString& label, bool* ok) override;
    std::unique_ptr<Progress> progress(
        QWidget* parent, const QString& title, const QString& label, int maximum) override;
    // The short open form keeps a dialog of its own in Prompts; here it is
    // the full form without a filter choice.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter) override;
    using Prompts::critical;
    using Prompts::getSaveFileName;
    using Prompts::question;

private:
    // Records the prompt and takes its answer; nullptr (after failing the
    // test) when the script does not expect it.
    std::optional<Answer> take(Shown shown);
    QMessageBox::StandardButton box(Shown shown);
    QString fileName(Shown shown, QString* selectedFilter);

    Prompts* previous_;
};

std::ostream& operator<<(std::ostream& os, const ScriptedPrompts::Shown& shown);

} // namespace hmtest
