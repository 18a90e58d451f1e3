/*
 * Supplies the default Prompts, where each virtual method opens the matching Qt dialog, and the
 * switch between that default and an installed replacement. Message boxes all go through
 * showMessageBox, which fixes the text format before the text is set and picks the default button
 * itself. Progress is reported by DialogProgress: it starts a clock when made and creates its
 * QProgressDialog only on the first step after half a second, or on open(). Until then, each step
 * only repaints.
 */
#include "utils/qt/widgets/Prompts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace {

// Function-local static, so the default object is built on the first call to current() that finds
// nothing installed.
Prompts& qtPrompts()
{
    static Prompts prompts;
    return prompts;
}

// Not owned. It stays null until setCurrent; while null, current() falls back to qtPrompts().
Prompts* installed = nullptr;

// A task shorter than this shows no progress dialog.
constexpr qint64 PROGRESS_DELAY_MS = 500;
// How long a new progress dialog may take to appear on the screen.
constexpr qint64 EXPOSE_WAIT_MS = 500;

// The parent and the dialog are held in QPointers, so either one becomes null when Qt deletes it.
// A negative maximum is stored as 0.
class DialogProgress : public Prompts::Progress {
public:
    DialogProgress(QWidget* parent, const QString& title, const QString& label, int maximum)
        : parent_(parent), title_(title), label_(label), maximum_(std::max(maximum, 0))
    {
        clock_.start();
    }
    ~DialogProgress() override { delete dialog_; }

    // Example: a step at 200 ms only repaints and returns true. A step at 600 ms with done 150 and
    // maximum 100 opens the dialog, shows 100, and returns false only if Cancel was pressed.
    bool step(int done) override
    {
        if (!opened_ && clock_.elapsed() >= PROGRESS_DELAY_MS)
            open();
        if (!opened_) {
            // Repaints only: a click must not reach the windows the task works on.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        if (dialog_ == nullptr)
            return false; // gone with its parent window
        dialog_->setValue(std::min(std::max(done, 0), maximum_));
        // The dialog is modal: it takes the input, Cancel among it.
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }

    // opened_ is set before anything else, so a second call, or a step after this one, never
    // builds a second dialog.
    void open() override
    {
        if (opened_)
            return;
        opened_ = true;
        dialog_ = new QProgressDialog(
            QString(), QProgressDialog::tr("Cancel"), 0, maximum_, parent_.data());
        // The dialog's own label (styled as the dialog places it), made plain.
        for (QLabel* shown : dialog_->findChildren<QLabel*>())
            shown->setTextFormat(Qt::PlainText);
        dialog_->setLabelText(label_);
        dialog_->setWindowTitle(title_);
        dialog_->setWindowFlags(dialog_->windowFlags() & ~Qt::WindowContextHelpButtonHint);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumWidth(400);
        // With autoReset and autoClose off, reaching the maximum neither resets the bar nor hides
        // the dialog; it stays until this object is destroyed.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // The half-second delay is already handled in step(), so Qt's own minimum duration is set
        // to zero to show the dialog at once.
        dialog_->setMinimumDuration(0);
        dialog_->show();
        // Painted before the task goes on: its next step may be far off.
        QElapsedTimer shown;
        shown.start();
        QCoreApplication::processEvents();
        // Waits in 5 ms slices until the window is exposed, for at most EXPOSE_WAIT_MS. It also
        // stops when the dialog was deleted or has no native window.
        while (dialog_ != nullptr && dialog_->windowHandle() != nullptr
            && !dialog_->windowHandle()->isExposed() && shown.elapsed() < EXPOSE_WAIT_MS) {
            QThread::msleep(5);
            QCoreApplication::processEvents();
        }
    }

private:
    QPointer<QWidget> parent_;
    QString title_;
    QString label_;
    int maximum_;
    QElapsedTimer clock_;
    bool opened_ = false;
    QPointer<QProgressDialog> dialog_;
};

// QMessageBox's static functions, but with the text format given: they
// leave it at Qt::AutoText. The buttons and the default are chosen as they
// choose them (with no default given, the first button that accepts).
QMessageBox::StandardButton showMessageBox(QMessageBox::Icon icon, QWidget* parent,
    const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    // The box starts with no buttons, and the format is set before the text, so the text is never
    // read as markup.
    QMessageBox box(icon, title, QString(), QMessageBox::NoButton, parent);
    box.setTextFormat(format);
    box.setText(text);
    auto* buttonBox = box.findChild<QDialogButtonBox*>();
    // Walks the standard-button bits from lowest to highest and adds each one that is set. Once a
    // default exists, later buttons are only added. Example: for Ok|Cancel with no default given,
    // Ok comes first and has AcceptRole, so it becomes the default.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        const uint standard = buttons & mask;
        if (standard == 0)
            continue;
        QPushButton* button = box.addButton(QMessageBox::StandardButton(standard));
        if (box.defaultButton() != nullptr)
            continue;
        if ((defaultButton == QMessageBox::NoButton && buttonBox != nullptr
                && buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
            || (defaultButton != QMessageBox::NoButton && standard == uint(defaultButton)))
            box.setDefaultButton(button);
    }
    // An exec result of -1 is reported as Cancel. Otherwise the clicked button is mapped back to
    // its standard value.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace

// A replacement must stay alive until setCurrent(nullptr), because only the pointer is kept.
Prompts& Prompts::current() { return installed != nullptr ? *installed : qtPrompts(); }

void Prompts::setCurrent(Prompts* prompts) { installed = prompts; }

// The four message kinds differ only in the icon passed to showMessageBox.
QMessageBox::StandardButton Prompts::information(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    return showMessageBox(
        QMessageBox::Information, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompts::question(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    return showMessageBox(
        QMessageBox::Question, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompts::warning(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    return showMessageBox(
        QMessageBox::Warning, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompts::critical(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    return showMessageBox(
        QMessageBox::Critical, parent, title, text, buttons, defaultButton, format);
}

QString Prompts::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString Prompts::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

// The dialog is also the context object of the connection, so the callback is disconnected when
// the dialog goes out of scope at return.
QColor Prompts::getColor(QWidget* parent, const QColor& initial, const QString& title,
    const std::function<void(const QColor&)>& onCurrentColor)
{
    if (!onCurrentColor)
        return QColorDialog::getColor(initial, parent, title);
    // The static form offers no live colour; this builds the dialog as it
    // does and listens to it.
    QColorDialog dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setCurrentColor(initial);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog, onCurrentColor);
    dialog.exec();
    return dialog.selectedColor();
}

bool Prompts::print(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    // Any result other than Accepted, Cancel included, counts as not printing.
    return dialog.exec() == QDialog::Accepted;
}

// The delay clock starts here, not at the first step.
std::unique_ptr<Prompts::Progress> Prompts::progress(
    QWidget* parent, const QString& title, const QString& label, int maximum)
{
    return std::make_unique<DialogProgress>(parent, title, label, maximum);
}

QString Prompts::getText(QWidget* parent, const QString& title, const QString& label, bool* ok)
{
    // QInputDialog::getText, with its label made plain text.
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    // Setting an empty label first makes the dialog create its QLabel, so the loop below has a
    // label to make plain.
    dialog.setLabelText(QString()); // creates the label
    for (QLabel* shown : dialog.findChildren<QLabel*>())
        shown->setTextFormat(Qt::PlainText);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(QLineEdit::Normal);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok != nullptr)
        *ok = accepted;
    // A rejected dialog returns an empty string even if text was typed.
    return accepted ? dialog.textValue() : QString();
}

QMessageBox::StandardButton Prompts::question(
    QWidget* parent, const QString& title, const QString& text)
{
    // Goes through the virtual full form, with no default button and plain text.
    return question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
        Qt::PlainText);
}

void Prompts::critical(QWidget* parent, const QString& title, const QString& text)
{
    // Only Ok is offered, and the button pressed is dropped.
    critical(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton, Qt::PlainText);
}

QString Prompts::getSaveFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // Passes a null selectedFilter, so no filter is preselected or reported back.
    return getSaveFileName(parent, caption, dir, filter, nullptr);
}

QString Prompts::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // The file mode is left at QFileDialog's default, so the name returned is whatever the user
    // accepted, whether or not the file exists.
    QFileDialog fileDialog(parent, caption, dir);
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog.setNameFilter(filter);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return QString();
    // Only the first selected name is returned; an empty selection gives "".
    return fileDialog.selectedFiles().first();
}
