// The modal responder on real modal widgets opened with exec(): it answers
// them inside their event loop, in the order the responders were made, and
// when the awaited widget never opens, or stays open, it fails the test and
// closes what is open instead of letting the test hang.
#include "support/ModalResponder.h"

#include "support/TempDir.h"
#include "utils/qt/widgets/Prompts.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using hmtest::ModalResponder;

TEST(ModalResponder, AnswersAMessageBox)
{
    QString title, text;
    ModalResponder<QMessageBox> answer([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    // The action runs only from the poll timer once a box is in its exec() loop, so nothing is
    // answered yet.
    EXPECT_FALSE(answer.answered());
    // question() blocks in the box's own event loop; the responder's timer fires inside it and
    // clicks No, which ends that loop.
    const QMessageBox::StandardButton pressed = QMessageBox::question(
        nullptr, "Remove from DB?", "Shall the selected setting be really removed?");
    EXPECT_EQ(pressed, QMessageBox::No);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(title, "Remove from DB?");
    EXPECT_EQ(text, "Shall the selected setting be really removed?");
}

TEST(ModalResponder, AnswersAFileDialog)
{
    hmtest::TempDir tmp;
    const std::string file = tmp.path("chosen.txt");
    // The dialog runs in ExistingFile mode, so the file typed in below is created first.
    std::ofstream(file) << "x";
    QFileDialog dialog(nullptr, "Open settings", QString::fromStdString(tmp.path()), "*.txt");
    dialog.setFileMode(QFileDialog::ExistingFile);
    ModalResponder<QFileDialog> answer([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Open settings");
        // The name typed into the dialog's name field, then Open.
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        // An ASSERT here returns only from the action, leaving the dialog open until the watch's
        // second timeout closes it.
        ASSERT_NE(name, nullptr);
        name->setText("chosen.txt");
        // QFileDialog's accept() is not public, so the call goes through QDialog; being virtual,
        // it still reaches the file dialog's own accept, which reads the name field.
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    // Canonical paths keep the comparison true when the temporary folder is reached through a
    // symbolic link.
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().front()).canonicalFilePath(),
        QFileInfo(QString::fromStdString(file)).canonicalFilePath());
}

// The program's prompts seam with Qt's real dialogs behind it: what the
// program asked for arrives in the dialog, and the answer comes back.
TEST(ModalResponder, AnswersTheSeamsRealWarningBox)
{
    ModalResponder<QMessageBox> answer([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "Huemill");
        EXPECT_EQ(box->text(), "The file 'a.gpl' could not be read.");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok); // a single Ok
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(Prompts::current().warning(nullptr, "Huemill", "The file 'a.gpl' could not be read.",
                  QMessageBox::Ok, QMessageBox::NoButton),
        QMessageBox::Ok);
    EXPECT_TRUE(answer.answered());
}

TEST(ModalResponder, AnswersTheSeamsRealOpenDialog)
{
    hmtest::TempDir tmp;
    for (const char* name : {"a.gpl", "b.map"})
        std::ofstream(tmp.path(name)) << "x";
    const QString filters = "GIMP palette (*.gpl);;Fractint map (*.map)";
    const QString dir = QString::fromStdString(tmp.path());

    // The preselected filter arrives; the file and the filter chosen return.
    struct Case {
        QString preselected, chosenFilter, file;
    };
    // The second case moves away from the preselected filter, so a seam that only passed the
    // preselection back would fail it.
    const Case cases[] = {{"Fractint map (*.map)", "Fractint map (*.map)", "b.map"},
        {"Fractint map (*.map)", "GIMP palette (*.gpl)", "a.gpl"}};
    for (const Case& c : cases) {
        // A fresh responder each round: a responder answers one widget, and its destructor checks
        // that this case was answered before the next begins.
        ModalResponder<QFileDialog> answer([&](QFileDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Load palette");
            EXPECT_EQ(d->nameFilters(), filters.split(";;"));
            EXPECT_EQ(d->selectedNameFilter(), c.preselected);
            d->selectNameFilter(c.chosenFilter);
            d->findChild<QLineEdit*>("fileNameEdit")->setText(c.file);
            static_cast<QDialog*>(d)->accept();
        });
        // The filter goes in as the preselection and comes back as the filter chosen.
        QString filter = c.preselected;
        const QString chosen
            = Prompts::current().getOpenFileName(nullptr, "Load palette", dir, filters, &filter);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(),
            QFileInfo(QString::fromStdString(tmp.path(c.file.toStdString()))).canonicalFilePath());
        EXPECT_EQ(filter, c.chosenFilter);
    }
}

TEST(ModalResponder, ResponderMadeFirstAnswersTheFirstWidget)
{
    std::vector<QString> order;
    // Both message-box responders match the first box; the one made first takes and marks it, so
    // the other keeps waiting for the second box.
    ModalResponder<QMessageBox> first([&](QMessageBox* box) {
        order.push_back("first: " + box->text());
        box->accept();
    });
    ModalResponder<QInputDialog> input([&](QInputDialog* d) {
        order.push_back("input: " + d->labelText());
        d->setTextValue("dusk");
        d->accept();
    });
    ModalResponder<QMessageBox> second([&](QMessageBox* box) {
        order.push_back("second: " + box->text());
        box->accept();
    });
    QMessageBox::information(nullptr, "One", "one");
    bool ok = false;
    // The input responder matches only QInputDialog and skips both boxes.
    EXPECT_EQ(QInputDialog::getText(nullptr, "Name", "Name:", QLineEdit::Normal, "", &ok), "dusk");
    EXPECT_TRUE(ok);
    QMessageBox::information(nullptr, "Two", "two");
    EXPECT_EQ(order, (std::vector<QString> {"first: one", "input: Name:", "second: two"}));
}

TEST(ModalResponder, AWidgetShownAgainIsAnsweredAgain)
{
    QMessageBox box(QMessageBox::Warning, "Again", "again", QMessageBox::Ok);
    int answers = 0;
    ModalResponder<QMessageBox> first([&](QMessageBox* b) {
        ++answers;
        b->accept();
    });
    ModalResponder<QMessageBox> second([&](QMessageBox* b) {
        ++answers;
        b->accept();
    });
    // After the first exec the hide clears the mark, so the second exec finds the same widget
    // untaken and the second responder answers it.
    box.exec();
    box.exec();
    EXPECT_EQ(answers, 2);
}

// A message box opens where a file dialog was awaited.
void waitForAFileDialogThatNeverOpens()
{
    ModalResponder<QFileDialog> answer([](QFileDialog* d) { d->close(); }, 200);
    QMessageBox box(QMessageBox::Critical, "Could not save", "Name already exists.");
    // The responder's 200 ms timeout closes every visible modal widget, this box included, so
    // exec() returns.
    box.exec();
    EXPECT_FALSE(answer.answered());
}

TEST(ModalResponder, TimeoutFailsTheTestAndClosesTheOpenWidget)
{
    QElapsedTimer clock;
    clock.start();
    // Exactly one nonfatal failure must contain this text; the destructor adds none, since the
    // watch is TimedOut, not Waiting.
    EXPECT_NONFATAL_FAILURE(waitForAFileDialogThatNeverOpens(),
        "no modal QFileDialog opened within 200 ms; open modal widgets: QMessageBox \"Could not "
        "save\"");
    // Well under the watchdog's default 5000 ms, so the box was closed by the responder's timeout.
    EXPECT_LT(clock.elapsed(), 4000); // closed, not waited for
}

// The action forgets to end the box.
void answerWithoutClosing()
{
    ModalResponder<QMessageBox> answer([](QMessageBox*) {}, 200);
    QMessageBox box(
        QMessageBox::Question, "Remove?", "Really?", QMessageBox::Yes | QMessageBox::No);
    // The box stays open after the empty action; 200 ms later poll fails the test and rejects the
    // box, ending exec().
    box.exec();
    // Still true after that timeout: release() moves Answered to Done, never to TimedOut.
    EXPECT_TRUE(answer.answered());
}

TEST(ModalResponder, WidgetLeftOpenFailsTheTestAndIsClosed)
{
    EXPECT_NONFATAL_FAILURE(
        answerWithoutClosing(), "the QMessageBox was still open 200 ms after it was answered");
}

void respondToNothing()
{
    // No box ever opens, so the destructor finds the watch Waiting and reports.
    ModalResponder<QMessageBox> answer([](QMessageBox* box) { box->accept(); });
}

TEST(ModalResponder, ResponderThatNeverAnsweredFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(respondToNothing(), "no modal QMessageBox opened");
}

// A box that no responder waits for, under a watchdog of 200 ms.
void openAnUnansweredBox()
{
    hmtest::ModalWatchdog watchdog(200);
    QMessageBox box(QMessageBox::Warning, "Huemill",
        "The palette has been modified.\nDo you want to save your changes?",
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The test main's watchdog also polls, but at 5000 ms, so this 200 ms one closes the box
    // first.
    box.exec();
    EXPECT_FALSE(box.isVisible());
}

TEST(ModalWatchdog, AnUnansweredBoxFailsTheTestWithItsTitleAndTextAndIsClosed)
{
    QElapsedTimer clock;
    clock.start();
    // The newline is in the expected text because describeWidget copies the box's text unchanged.
    EXPECT_NONFATAL_FAILURE(openAnUnansweredBox(),
        "a modal QMessageBox \"Huemill\": \"The palette has been modified.\nDo you want to save "
        "your changes?\" was open for 200 ms and nothing answered it; it was closed");
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(ModalWatchdog, LeavesAloneWhatAResponderTookAndWhatClosesInTime)
{
    hmtest::ModalWatchdog watchdog(200);
    // Taken by a responder, then held open past the watchdog's time.
    ModalResponder<QMessageBox> slow([](QMessageBox* box) {
        // The action returns at once and the click comes 600 ms later; the marked box is skipped
        // by the 200 ms watchdog, and the responder's 5000 ms limit is not reached.
        QTimer::singleShot(600, box, [box] { box->button(QMessageBox::Yes)->click(); });
    });
    QMessageBox held(
        QMessageBox::Question, "Remove?", "Really?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(held.exec(), QMessageBox::Yes);
    EXPECT_TRUE(slow.answered());
    // Answered by other means before the watchdog's time.
    QMessageBox quick(QMessageBox::Information, "Done", "Done.", QMessageBox::Ok);
    // Clicked after 50 ms, within the watchdog's 200 ms, so the watchdog lists the box at most
    // once and drops it once it has closed.
    QTimer::singleShot(50, &quick, [&quick] { quick.button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(quick.exec(), QMessageBox::Ok);
}

} // namespace
