// The prompts seam: which prompts the program shows, the short forms the
// settings bar uses, and a few of Qt's real dialogs behind the defaults,
// answered by modal responders.
#include "utils/qt/widgets/Prompts.h"

#include "support/ModalResponder.h"
#include "support/TempDir.h"
#include "utils/qt/widgets/DialogSettingsIO.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Overrides only the full forms and records each call.
class FullFormPrompts : public Prompts {
public:
    // One record per call, in call order. For save calls the caption goes in title, the directory,
    // filter and selected-filter marker are packed into text, and buttons stay empty.
    struct Call {
        QString kind, title, text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };

    // Answers No without showing anything, so a No from the short form proves the short form went
    // through here.
    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        Qt::TextFormat) override
    {
        calls.push_back({"question", title, text, buttons, defaultButton});
        return QMessageBox::No;
    }
    QMessageBox::StandardButton critical(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
        Qt::TextFormat) override
    {
        calls.push_back({"critical", title, text, buttons, defaultButton});
        return QMessageBox::Ok;
    }
    // Packs its arguments as dir|filter|marker, where the marker is a star only when a
    // selected-filter pointer came in. For example, "/tmp|Settings (*.txt)|" means no pointer was
    // passed.
    QString getSaveFileName(QWidget*, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter) override
    {
        calls.push_back({"save", caption, dir + "|" + filter + "|" + (selectedFilter ? "*" : ""),
            {}, QMessageBox::NoButton});
        return "/chosen.txt";
    }

    std::vector<Call> calls;
};

// Each test that installs its own prompts points the process-wide slot at a stack object, so
// clearing it here keeps that pointer from outliving the test; clearing with nullptr brings back
// the default prompts, as the first test checks.
class PromptsTest : public ::testing::Test {
protected:
    void TearDown() override { Prompts::setCurrent(nullptr); }
};

TEST_F(PromptsTest, CurrentPromptsAreProcessWide)
{
    // Taken before anything is installed, so this is the default prompts object; later checks
    // compare addresses against it.
    Prompts& qt = Prompts::current();
    FullFormPrompts mine;
    Prompts::setCurrent(&mine);
    EXPECT_EQ(&Prompts::current(), &mine);
    // Installing nullptr does not leave the slot empty: current() then returns the very same
    // default object as before.
    Prompts::setCurrent(nullptr);
    EXPECT_EQ(&Prompts::current(), &qt);

    // The settings bar's way in installs the same prompts.
    DialogSettingsIO::setPrompts(&mine);
    EXPECT_EQ(&Prompts::current(), &mine);
    DialogSettingsIO::setPrompts(nullptr);
    EXPECT_EQ(&Prompts::current(), &qt);
    // A compile-time check that the settings bar's name for the type is the same type, so whatever
    // setPrompts takes is what Prompts::current() returns.
    static_assert(std::is_same_v<DialogSettingsIO::Prompts, Prompts>);
}

TEST_F(PromptsTest, ShortFormsGoThroughTheFullForms)
{
    FullFormPrompts mine;
    Prompts& prompts = mine;
    // The short form takes only a title and text; the checks below show it reaches the full form
    // with Yes|No buttons and no default button, and hands back the full form's No.
    EXPECT_EQ(prompts.question(nullptr, "Remove from DB?", "Really?"), QMessageBox::No);
    prompts.critical(nullptr, "Could not save", "Name already exists.");
    EXPECT_EQ(prompts.getSaveFileName(nullptr, "Save settings as", "/tmp", "Settings (*.txt)"),
        "/chosen.txt");
    // Exactly three records: each short form forwards once and does not call another form on the
    // way.
    ASSERT_EQ(mine.calls.size(), 3u);
    EXPECT_EQ(mine.calls[0].kind, "question");
    EXPECT_EQ(mine.calls[0].title, "Remove from DB?");
    EXPECT_EQ(mine.calls[0].text, "Really?");
    EXPECT_EQ(mine.calls[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(mine.calls[0].defaultButton, QMessageBox::NoButton);
    EXPECT_EQ(mine.calls[1].kind, "critical");
    EXPECT_EQ(mine.calls[1].text, "Name already exists.");
    EXPECT_EQ(mine.calls[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(mine.calls[2].kind, "save");
    EXPECT_EQ(mine.calls[2].title, "Save settings as");
    // The last field is empty after the final bar, so the short form passed no selected-filter
    // pointer.
    EXPECT_EQ(mine.calls[2].text, "/tmp|Settings (*.txt)|");
}

// Types a name as the user would: QFileDialog::selectFile leaves the name
// field alone while it has the focus.
void typeFileName(QFileDialog* dialog, const QString& name)
{
    // The name field is found by its object name inside Qt's widget-based file dialog. If it is
    // missing, the ASSERT returns from this helper only, and the calling test goes on.
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText(name);
}

// One row per message box kind: the icon and buttons the box must show, the default it must have,
// and the button the responder presses, which must come back as the result.
struct BoxCase {
    const char* kind;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton pressed;
};

TEST_F(PromptsTest, MessageBoxesOfTheFourKinds)
{
    using B = QMessageBox;
    // Except in the warning row, the pressed button differs from the default, so a result equal to
    // the default would show the press was lost.
    const std::vector<BoxCase> cases = {
        {"information", B::Information, B::Ok | B::Cancel, B::Cancel, B::Ok},
        {"question", B::Question, B::Yes | B::No | B::Cancel, B::No, B::Cancel},
        {"warning", B::Warning, B::Ok, B::Ok, B::Ok},
        {"critical", B::Critical, B::Retry | B::Abort, B::Retry, B::Abort},
    };
    // With nothing installed, this is the default prompts object, which shows real QMessageBox
    // dialogs.
    Prompts& prompts = Prompts::current();
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The callback checks the box that the call below shows and then clicks a button. That
        // click is what ends the modal call; answered() confirms the callback ran.
        hmtest::ModalResponder<QMessageBox> answer([&c](QMessageBox* box) {
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), "Size warning");
            EXPECT_EQ(box->text(), "Please note\nthat it is big.");
            EXPECT_EQ(box->standardButtons(), c.buttons);
            // Compares widgets: the default button must be the very button made for the requested
            // standard button.
            EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
            box->button(c.pressed)->click();
        });
        const QString kind = c.kind;
        const QString title = "Size warning", text = "Please note\nthat it is big.";
        QMessageBox::StandardButton result = QMessageBox::NoButton;
        // The kind string picks which of the four methods to call, each with the same title, text,
        // buttons and default.
        if (kind == "information")
            result = prompts.information(nullptr, title, text, c.buttons, c.defaultButton);
        else if (kind == "question")
            result = prompts.question(nullptr, title, text, c.buttons, c.defaultButton);
        else if (kind == "warning")
            result = prompts.warning(nullptr, title, text, c.buttons, c.defaultButton);
        else
            result = prompts.critical(nullptr, title, text, c.buttons, c.defaultButton);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(result, c.pressed);
    }
}

// A large picture that a label taking the text for markup would load: its
// size hint then grows to the picture's size.
QString bigPicture(const hmtest::TempDir& tmp)
{
    // The picture is 2400 by 2400, and expectShownAsItIs requires size hints strictly below 2400.
    // A label that loaded the picture would have a hint of at least 2400 and fail.
    const QString path = QString::fromStdString(tmp.path("big.png"));
    QImage picture(2400, 2400, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// The label shows the text as it is and has not read the picture.
void expectShownAsItIs(const QLabel* label, const QString& text)
{
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), text);
    EXPECT_LT(label->sizeHint().width(), 2400);
    EXPECT_LT(label->sizeHint().height(), 2400);
}

TEST_F(PromptsTest, PathsAndFileTextAreShownAsTheyAreNotAsMarkup)
{
    hmtest::TempDir tmp;
    // The text carries an img tag pointing at the real picture, a b tag and a stray "<i4", so a
    // box that guessed the format would treat it as markup.
    const QString picture = bigPicture(tmp);
    // As a folder an unpacked archive can bring puts it into the first line.
    const QString text = "Cannot load project /home/u/<img src=" + picture
        + ">/<b>big/a.hmp.\nThe element type <i4 is not supported.";
    using B = QMessageBox;
    using Show = B::StandardButton (Prompts::*)(QWidget*, const QString&, const QString&,
        B::StandardButtons, B::StandardButton, Qt::TextFormat);
    // Pointers to the four full forms, each called below with Qt::PlainText asked for explicitly.
    const std::vector<std::pair<const char*, Show>> kinds
        = {{"information", &Prompts::information}, {"question", &Prompts::question},
            {"warning", &Prompts::warning}, {"critical", &Prompts::critical}};
    Prompts& prompts = Prompts::current();
    for (const auto& [kind, show] : kinds) {
        SCOPED_TRACE(kind);
        hmtest::ModalResponder<QMessageBox> answer([&text](QMessageBox* box) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            // qt_msgbox_label is the object name of the label inside QMessageBox that holds the
            // main text.
            expectShownAsItIs(box->findChild<QLabel*>("qt_msgbox_label"), text);
            EXPECT_LT(box->sizeHint().width(), 2400);
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(
            (prompts.*show)(nullptr, "Huemill", text, B::Ok, B::NoButton, Qt::PlainText), B::Ok);
        EXPECT_TRUE(answer.answered());
    }
    // The settings bar's short forms too.
    {
        hmtest::ModalResponder<QMessageBox> answer([&text](QMessageBox* box) {
            expectShownAsItIs(box->findChild<QLabel*>("qt_msgbox_label"), text);
            box->button(QMessageBox::Ok)->click();
        });
        // The short form has no format argument; it must still show the text as plain text.
        prompts.critical(nullptr, "Could not save", text);
        EXPECT_TRUE(answer.answered());
    }
    // A text composed with markup on purpose keeps it; this is also what the
    // checks above would see if a box took the path for markup.
    {
        // With Qt::RichText asked for, the label loads the picture and its width hint reaches
        // 2400. This shows the strict bounds above would catch a box that read the path as markup.
        hmtest::ModalResponder<QMessageBox> answer([&picture](QMessageBox* box) {
            EXPECT_EQ(box->textFormat(), Qt::RichText);
            EXPECT_GE(box->findChild<QLabel*>("qt_msgbox_label")->sizeHint().width(), 2400);
            box->button(QMessageBox::Ok)->click();
        });
        prompts.warning(nullptr, "RGB format warning", "One<br/><img src=" + picture + ">", B::Ok,
            B::NoButton, Qt::RichText);
        EXPECT_TRUE(answer.answered());
    }

    // The one line of text a name is asked with.
    {
        // The first QLabel in the input dialog holds the prompt text. Rejecting the dialog must
        // give an empty name.
        hmtest::ModalResponder<QInputDialog> answer([&text](QInputDialog* dialog) {
            expectShownAsItIs(dialog->findChild<QLabel*>(), text);
            dialog->reject();
        });
        // The flag starts true, so finding it false afterwards proves getText wrote it.
        bool ok = true;
        EXPECT_EQ(prompts.getText(nullptr, "Name", text, &ok), "");
        EXPECT_FALSE(ok);
        EXPECT_TRUE(answer.answered());
    }

    // A progress's label.
    {
        // The Progress object does not expose its dialog, so after open() the loop below looks for
        // a visible QProgressDialog among the top-level widgets.
        std::unique_ptr<Prompts::Progress> progress = prompts.progress(nullptr, "Export", text, 4);
        progress->open();
        QProgressDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
                shown = dialog;
        ASSERT_NE(shown, nullptr);
        expectShownAsItIs(shown->findChild<QLabel*>(), text);
        // Stepping to 4, the maximum given when the progress was made, is expected to report true.
        EXPECT_TRUE(progress->step(4));
    }
}

TEST_F(PromptsTest, FileNamesWithAPreselectedFilterReturnTheChosenOne)
{
    hmtest::TempDir tmp;
    const QString dir = QString::fromStdString(tmp.path());
    const auto filePath
        = [&tmp](const char* name) { return QString::fromStdString(tmp.path(name)); };
    // Both files exist on disk, so the open dialog selects a real file; a.txt is the one it must
    // return.
    for (const char* name : {"a.txt", "b.gpl"}) {
        QFile f(filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString filters = "Text (*.txt);;Palettes (*.gpl)";
    Prompts& prompts = Prompts::current();

    // Used for input and output: it preselects the palette filter, and after each call it holds
    // the filter chosen in the dialog.
    QString filter = "Palettes (*.gpl)";
    {
        hmtest::ModalResponder<QFileDialog> answer([&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Open palette");
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
            // Both sides are made absolute so that differences in how the two paths are written do
            // not fail the check.
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir).absolutePath());
            EXPECT_EQ(dialog->selectedNameFilter(), "Palettes (*.gpl)");
            dialog->selectNameFilter("Text (*.txt)");
            typeFileName(dialog, filePath("a.txt"));
            // QFileDialog::accept is protected, so the call goes through QDialog. Virtual dispatch
            // still runs QFileDialog's own accept, which is what the Open button triggers.
            static_cast<QDialog*>(dialog)->accept(); // as the Open button does
        });
        EXPECT_EQ(prompts.getOpenFileName(nullptr, "Open palette", dir, filters, &filter),
            filePath("a.txt"));
        EXPECT_TRUE(answer.answered());
        // The filter chosen in the dialog, not the one passed in, is written back.
        EXPECT_EQ(filter, "Text (*.txt)");
    }
    {
        hmtest::ModalResponder<QFileDialog> answer([&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Save palette");
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // The filter written back by the open call now preselects the save dialog.
            EXPECT_EQ(dialog->selectedNameFilter(), "Text (*.txt)");
            dialog->selectNameFilter("Palettes (*.gpl)");
            // new.gpl does not exist; in save mode a new name is accepted and returned.
            typeFileName(dialog, filePath("new.gpl"));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(prompts.getSaveFileName(nullptr, "Save palette", dir, filters, &filter),
            filePath("new.gpl"));
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(filter, "Palettes (*.gpl)");
    }
    {
        // A cancelled save returns an empty name, and a null selected-filter pointer must be
        // accepted.
        hmtest::ModalResponder<QFileDialog> answer([](QFileDialog* dialog) { dialog->reject(); });
        EXPECT_EQ(prompts.getSaveFileName(nullptr, "Save palette", dir, filters, nullptr), "");
        EXPECT_TRUE(answer.answered());
    }
}

TEST_F(PromptsTest, ColorChoiceWithLivePreview)
{
    Prompts& prompts = Prompts::current();
    std::vector<QColor> seen;
    {
        hmtest::ModalResponder<QColorDialog> answer([](QColorDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Tint color");
            EXPECT_EQ(dialog->currentColor(), QColor("#acf9ff"));
            dialog->setCurrentColor(QColor("#102030"));
            dialog->setCurrentColor(QColor("#405060"));
            dialog->accept();
        });
        // The preview callback receives each colour the dialog moves to, while the return value is
        // the colour accepted at the end.
        EXPECT_EQ(prompts.getColor(nullptr, QColor("#acf9ff"), "Tint color",
                      [&seen](const QColor& c) { seen.push_back(c); }),
            QColor("#405060"));
        EXPECT_TRUE(answer.answered());
    }
    // Only the two colours set in the dialog are seen; opening with the initial colour does not
    // reach the callback.
    EXPECT_EQ(seen, std::vector<QColor>({QColor("#102030"), QColor("#405060")}));

    // Cancelled, with or without a preview: the invalid colour.
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview);
        hmtest::ModalResponder<QColorDialog> answer([](QColorDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Begin");
            EXPECT_EQ(dialog->currentColor(), QColor(Qt::red));
            dialog->setCurrentColor(Qt::blue);
            dialog->reject();
        });
        // When preview is false the callback stays an empty std::function, so getColor must handle
        // having no callback.
        std::function<void(const QColor&)> callback;
        if (preview)
            callback = [](const QColor&) {};
        // Even though blue was current when the dialog was rejected, cancelling must return an
        // invalid colour.
        EXPECT_FALSE(prompts.getColor(nullptr, Qt::red, "Begin", callback).isValid());
        EXPECT_TRUE(answer.answered());
    }
}

TEST_F(PromptsTest, PrintDialogOnThePrinter)
{
    QPrinter printer;
    hmtest::ModalResponder<QPrintDialog> answer([&printer](QPrintDialog* dialog) {
        // The dialog must work on the printer passed in, not on a copy of it.
        EXPECT_EQ(dialog->printer(), &printer);
        dialog->reject();
    });
    // Rejecting the print dialog makes print() return false.
    EXPECT_FALSE(Prompts::current().print(nullptr, &printer));
    EXPECT_TRUE(answer.answered());
}

} // namespace
