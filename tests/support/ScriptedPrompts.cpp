/*
 * Implements the scripted double. Static factories build Answer values tagged with a PromptKind.
 * Each Prompts override builds a Shown record and passes it to take, which logs it and pops the
 * queued answer only when its kind matches. Message boxes go through box, which checks the
 * scripted button against the buttons offered. Both file dialogs go through fileName, which checks
 * the scripted filter against the ";;"-separated list. A mismatch adds a non-fatal googletest
 * failure and returns the prompt's Cancel value, so the code under test keeps running; progress
 * dialogs bypass the queue and write their steps into progresses.
 */
#include "support/ScriptedPrompts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>

namespace hmtest {

namespace {

// Sets only the kind; the other fields keep their defaults, for example accepted true and button
// NoButton.
ScriptedPrompts::Answer answerOf(PromptKind kind)
{
    ScriptedPrompts::Answer a;
    a.kind = kind;
    return a;
}

// Fills the fields that every prompt kind shares; callers add the kind-specific ones before
// calling take.
ScriptedPrompts::Shown shownOf(
    PromptKind kind, QWidget* parent, const QString& title, const QString& text)
{
    ScriptedPrompts::Shown s;
    s.kind = kind;
    s.parent = parent;
    s.title = title;
    s.text = text;
    return s;
}

} // namespace

// Produces the `kind "title": "text"` form that the failure messages and the tests' expected
// substrings rely on; a print prompt prints empty quotes.
std::ostream& operator<<(std::ostream& os, const ScriptedPrompts::Shown& shown)
{
    return os << shown.kind << " \"" << shown.title.toStdString() << "\": \""
              << shown.text.toStdString() << "\"";
}

// Nothing checks that box is a message-box kind; a wrong kind shows up only when take compares it
// with the prompt.
ScriptedPrompts::Answer ScriptedPrompts::button(PromptKind box, QMessageBox::StandardButton pressed)
{
    Answer a = answerOf(box);
    a.button = pressed;
    return a;
}

ScriptedPrompts::Answer ScriptedPrompts::openFile(const QString& name, const QString& filter)
{
    Answer a = answerOf(PromptKind::OpenFileName);
    a.text = name;
    a.filter = filter;
    return a;
}

ScriptedPrompts::Answer ScriptedPrompts::saveFile(const QString& name, const QString& filter)
{
    Answer a = answerOf(PromptKind::SaveFileName);
    a.text = name;
    a.filter = filter;
    return a;
}

// The preview colours are stored so that getColor can replay them, in order, before returning
// chosen.
ScriptedPrompts::Answer ScriptedPrompts::color(
    const QColor& chosen, std::vector<QColor> currentColors)
{
    Answer a = answerOf(PromptKind::Color);
    a.color = chosen;
    a.currentColors = std::move(currentColors);
    return a;
}

ScriptedPrompts::Answer ScriptedPrompts::print(bool accepted)
{
    Answer a = answerOf(PromptKind::Print);
    a.accepted = accepted;
    return a;
}

ScriptedPrompts::Answer ScriptedPrompts::text(const QString& line)
{
    Answer a = answerOf(PromptKind::Text);
    a.text = line;
    return a;
}

// Leaves text empty; getText returns an empty string because accepted is false.
ScriptedPrompts::Answer ScriptedPrompts::cancelText()
{
    Answer a = answerOf(PromptKind::Text);
    a.accepted = false;
    return a;
}

// previous_ is captured before setCurrent so the destructor can restore it; nested doubles
// therefore unwind like a stack, inner first.
ScriptedPrompts::ScriptedPrompts() : previous_(&Prompts::current()) { Prompts::setCurrent(this); }

// Restores first and checks leftovers afterwards, so the previous prompts are back in place even
// when failures are reported. Only the kind of the first leftover answer is named.
ScriptedPrompts::~ScriptedPrompts()
{
    // Qt's own prompts are put back as "none installed".
    Prompts::setCurrent(typeid(*previous_) == typeid(Prompts) ? nullptr : previous_);
    if (!answers.empty())
        ADD_FAILURE() << answers.size() << " scripted answer(s) not used; the next is for a "
                      << answers.front().kind << " prompt";
    if (!cancelProgressAt.empty())
        ADD_FAILURE() << cancelProgressAt.size() << " scripted Cancel(s) of a progress not used";
}

std::vector<ScriptedPrompts::Shown> ScriptedPrompts::of(PromptKind kind) const
{
    std::vector<Shown> list;
    for (const Shown& s : prompts)
        if (s.kind == kind)
            list.push_back(s);
    return list;
}

// Every prompt is recorded before its answer is checked, expected or not.
std::optional<ScriptedPrompts::Answer> ScriptedPrompts::take(Shown shown)
{
    prompts.push_back(shown);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected prompt, " << shown << ": no scripted answer left";
        return std::nullopt;
    }
    // On a kind mismatch the answer stays at the front, so a later prompt of the right kind can
    // still take it.
    if (answers.front().kind != shown.kind) {
        ADD_FAILURE() << "unexpected prompt, " << shown << ": the next scripted answer is for a "
                      << answers.front().kind << " prompt";
        return std::nullopt;
    }
    Answer next = std::move(answers.front());
    answers.pop_front();
    return next;
}

// offered is computed before shown is moved into take. Example: information with NoButton and a
// scripted Ok gives offered Ok and returns Ok, while the record keeps NoButton.
QMessageBox::StandardButton ScriptedPrompts::box(Shown shown)
{
    // A box asked for without buttons shows Qt's single Ok.
    const QMessageBox::StandardButtons offered
        = shown.buttons == QMessageBox::NoButton ? QMessageBox::Ok : shown.buttons;
    // shown is moved in here, which is why the failure message below prints prompts.back()
    // instead.
    const std::optional<Answer> a = take(std::move(shown));
    if (!a)
        return QMessageBox::Cancel;
    // A scripted button outside the offered set fails the test and becomes Cancel, just like an
    // unexpected prompt.
    if (!offered.testFlag(a->button)) {
        ADD_FAILURE() << "the scripted button " << a->button << " is not in the box "
                      << prompts.back();
        return QMessageBox::Cancel;
    }
    return a->button;
}

// Shared by both file dialogs: records the filter request, takes the answer, validates its filter
// and reports it back only when one was scripted.
QString ScriptedPrompts::fileName(Shown shown, QString* selectedFilter)
{
    // The caller's current filter is recorded as the preselected one; with no selectedFilter
    // pointer it is empty and reportsFilter is false.
    shown.preselectedFilter = selectedFilter != nullptr ? *selectedFilter : QString();
    shown.reportsFilter = selectedFilter != nullptr;
    // Split before shown is moved away. Example: "GIMP palette (*.gpl);;Fractint map (*.map)"
    // gives two entries, and a scripted filter must equal one of them exactly.
    const QStringList filters = shown.text.split(QStringLiteral(";;"));
    const std::optional<Answer> a = take(std::move(shown));
    // An unexpected prompt or an empty scripted name counts as Cancel, and *selectedFilter keeps
    // the caller's value.
    if (!a || a->text.isEmpty())
        return QString(); // Qt reports no filter for a cancelled dialog
    // An empty scripted filter skips this check.
    if (!a->filter.isEmpty() && !filters.contains(a->filter)) {
        ADD_FAILURE() << "the scripted filter \"" << a->filter.toStdString()
                      << "\" is not offered by " << prompts.back();
        return QString();
    }
    // Only a non-empty scripted filter overwrites the caller's value, so saveFile without a filter
    // keeps whatever was preselected.
    if (selectedFilter != nullptr && !a->filter.isEmpty())
        *selectedFilter = a->filter;
    return a->text;
}

// The four message-box overrides differ only in the kind they record; each one defers to box.
QMessageBox::StandardButton ScriptedPrompts::information(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    Shown s = shownOf(PromptKind::Information, parent, title, text);
    s.buttons = buttons;
    s.defaultButton = defaultButton;
    s.format = format;
    return box(std::move(s));
}

QMessageBox::StandardButton ScriptedPrompts::question(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    Shown s = shownOf(PromptKind::Question, parent, title, text);
    s.buttons = buttons;
    s.defaultButton = defaultButton;
    s.format = format;
    return box(std::move(s));
}

QMessageBox::StandardButton ScriptedPrompts::warning(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    Shown s = shownOf(PromptKind::Warning, parent, title, text);
    s.buttons = buttons;
    s.defaultButton = defaultButton;
    s.format = format;
    return box(std::move(s));
}

QMessageBox::StandardButton ScriptedPrompts::critical(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    Shown s = shownOf(PromptKind::Critical, parent, title, text);
    s.buttons = buttons;
    s.defaultButton = defaultButton;
    s.format = format;
    return box(std::move(s));
}

// Both full file overrides record the filter list as text and differ only in kind.
QString ScriptedPrompts::getOpenFileName(QWidget* parent, const QString& caption,
    const QString& dir, const QString& filter, QString* selectedFilter)
{
    Shown s = shownOf(PromptKind::OpenFileName, parent, caption, filter);
    s.dir = dir;
    return fileName(std::move(s), selectedFilter);
}

QString ScriptedPrompts::getSaveFileName(QWidget* parent, const QString& caption,
    const QString& dir, const QString& filter, QString* selectedFilter)
{
    Shown s = shownOf(PromptKind::SaveFileName, parent, caption, filter);
    s.dir = dir;
    return fileName(std::move(s), selectedFilter);
}

// With a null selectedFilter, a scripted filter is still validated against the list but is not
// reported back.
QString ScriptedPrompts::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return getOpenFileName(parent, caption, dir, filter, nullptr);
}

QColor ScriptedPrompts::getColor(QWidget* parent, const QColor& initial, const QString& title,
    const std::function<void(const QColor&)>& onCurrentColor)
{
    Shown s = shownOf(PromptKind::Color, parent, title, QString());
    s.initialColor = initial;
    // An empty std::function counts as no live preview.
    s.livePreview = static_cast<bool>(onCurrentColor);
    const std::optional<Answer> a = take(std::move(s));
    if (!a)
        return QColor();
    // Scripted preview colours without a preview fail the test, but the chosen colour is still
    // returned.
    if (!a->currentColors.empty() && !onCurrentColor)
        ADD_FAILURE() << "current colours are scripted, but " << prompts.back()
                      << " has no live preview";
    // The preview colours are replayed in order before the answer is returned.
    for (const QColor& c : a->currentColors)
        if (onCurrentColor)
            onCurrentColor(c);
    return a->color;
}

// Returns false for an unexpected prompt or a print(false) answer; the printer pointer is only
// recorded.
bool ScriptedPrompts::print(QWidget* parent, QPrinter* printer)
{
    Shown s = shownOf(PromptKind::Print, parent, QString(), QString());
    s.printer = printer;
    const std::optional<Answer> a = take(std::move(s));
    return a && a->accepted;
}

QString ScriptedPrompts::getText(
    QWidget* parent, const QString& title, const QString& label, bool* ok)
{
    const std::optional<Answer> a = take(shownOf(PromptKind::Text, parent, title, label));
    // accepted is false for cancelText and for an unexpected prompt. ok is written whenever the
    // pointer is non-null, and the text is returned only when the answer was accepted.
    const bool accepted = a && a->accepted;
    if (ok != nullptr)
        *ok = accepted;
    return accepted ? a->text : QString();
}

} // namespace hmtest

namespace hmtest {

namespace {

// Stores the vector and an index rather than a pointer to the element, because progresses pushed
// later can reallocate the elements while this object is alive. The vector must outlive this
// object, since its destructor writes to it.
class ScriptedProgress : public Prompts::Progress {
public:
    // `cancelAt` < 0: never.
    ScriptedProgress(std::vector<ScriptedPrompts::ShownProgress>& list, size_t index, int cancelAt)
        : list_(list), index_(index), cancelAt_(cancelAt)
    { }
    // Marks the record closed when the program releases the unique_ptr.
    ~ScriptedProgress() override { list_[index_].closed = true; }

    bool step(int done) override
    {
        ScriptedPrompts::ShownProgress& shown = list_[index_];
        // Once cancelled, further steps fail the test and keep returning false without being
        // recorded.
        if (shown.cancelled) {
            ADD_FAILURE() << "a step after Cancel of the progress \"" << shown.title.toStdString()
                          << "\"";
            return false;
        }
        shown.steps.push_back(done);
        // Cancels on the step whose count exceeds cancelAt_. With cancelAt_ 0 the first step
        // returns false; with 2, steps one and two return true and the third returns false. The
        // cancelling value is still recorded.
        if (cancelAt_ >= 0 && static_cast<int>(shown.steps.size()) > cancelAt_)
            shown.cancelled = true;
        return !shown.cancelled;
    }

    // Only recorded; nothing is shown.
    void open() override { list_[index_].opened = true; }

private:
    std::vector<ScriptedPrompts::ShownProgress>& list_;
    size_t index_;
    int cancelAt_;
};

} // namespace

// The ShownProgress is appended before the ScriptedProgress is built, so that index size() - 1
// refers to it.
std::unique_ptr<Prompts::Progress> ScriptedPrompts::progress(
    QWidget* parent, const QString& title, const QString& label, int maximum)
{
    ShownProgress shown;
    shown.title = title;
    shown.label = label;
    shown.maximum = maximum;
    shown.parent = parent;
    progresses.push_back(shown);
    // -1 means no cancel when cancelProgressAt is empty. An entry is consumed by this progress
    // even if the program never steps it.
    int cancelAt = -1;
    if (!cancelProgressAt.empty()) {
        cancelAt = cancelProgressAt.front();
        cancelProgressAt.pop_front();
    }
    return std::make_unique<ScriptedProgress>(progresses, progresses.size() - 1, cancelAt);
}

} // namespace hmtest
