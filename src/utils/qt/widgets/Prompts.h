#pragma once
// Every question, message, file, colour and print dialog the program shows
// goes through one replaceable object, so tests answer them from a script
// instead of waiting on a modal box.
//
// Each method is virtual; its default calls Qt's dialog with exactly these
// arguments and returns what Qt returns. A test double overrides only what
// it expects. The short forms the settings bar uses (question with Yes and
// No, critical with a single Ok, save file name without a filter choice)
// call the full forms, so a double that overrides the full forms sees those
// too; the short open file name keeps a dialog of its own (any file name may
// be typed, and a file that cannot be opened is reported by its caller).
//
// The program shows the prompts of Prompts::current(); tests install their
// double with Prompts::setCurrent and put nullptr back when they finish.
#include <QColor>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

class Prompts {
public:
    // A long task's progress while it runs in the slot that started it.
    class Progress {
    public:
        virtual ~Progress() = default;
        // Reports that `done` of the maximum steps are done and lets the
        // program repaint; false once the user pressed "Cancel", and the task
        // then stops. Closing the object ends the display.
        virtual bool step(int done) = 0;
        // Shows the progress now, for a task known to be long before its
        // first step can come.
        virtual void open() = 0;
    };

    virtual ~Prompts() = default;

    // The prompts shown now; Qt's own dialogs unless a double is installed.
    static Prompts& current();
    // Installs prompts for the whole program (not owned); nullptr restores
    // Qt's dialogs.
    static void setCurrent(Prompts* prompts);

    // Message boxes of the four kinds; each returns the button pressed.
    // The text is shown as it is: paths, names and a file's text go into
    // messages, and Qt would take a first line that looks like a tag for
    // markup (and load what an <img> in it names). Only a text the program
    // composes with markup on purpose passes Qt::RichText, and escapes
    // whatever it inserts (toHtmlEscaped).
    virtual QMessageBox::StandardButton information(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, Qt::TextFormat format = Qt::PlainText);
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, Qt::TextFormat format = Qt::PlainText);
    virtual QMessageBox::StandardButton warning(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, Qt::TextFormat format = Qt::PlainText);
    virtual QMessageBox::StandardButton critical(QWidget* parent, const QString& title,
        const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, Qt::TextFormat format = Qt::PlainText);

    // File names; "" when cancelled. selectedFilter (may be null) names the
    // filter to preselect and receives the one chosen.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter);
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter);

    // A colour, starting at initial; the invalid colour when cancelled.
    // onCurrentColor, when given, receives every colour the user points at
    // while the dialog is open (for live previews).
    virtual QColor getColor(QWidget* parent, const QColor& initial, const QString& title,
        const std::function<void(const QColor&)>& onCurrentColor);

    // The print dialog on a printer; true when the user chose to print.
    virtual bool print(QWidget* parent, QPrinter* printer);

    // The progress of a task of `maximum` steps that starts now. The default
    // shows nothing for the first half second (or until open()), then a
    // window-modal progress dialog with the title, the label (plain text, as
    // the boxes) and a "Cancel" button; until it shows, the steps repaint the
    // program but keep the user's input back.
    virtual std::unique_ptr<Progress> progress(
        QWidget* parent, const QString& title, const QString& label, int maximum);

    // One line of text, starting empty; *ok tells whether it was accepted.
    // The label is plain text.
    virtual QString getText(QWidget* parent, const QString& title, const QString& label, bool* ok);

    // The settings bar's short forms.
    // A question with Yes and No; returns the button pressed.
    virtual QMessageBox::StandardButton question(
        QWidget* parent, const QString& title, const QString& text);
    // A critical box with a single Ok.
    virtual void critical(QWidget* parent, const QString& title, const QString& text);
    virtual QString getSaveFileName(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // A modal open dialog in open mode with the single name filter.
    virtual QString getOpenFileName(
        QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
};
