#pragma once
// A fresh main window per test in a HOME of its own (ctest runs the cases in
// parallel processes), so each case starts as a first start does. Message
// boxes are recorded; a box that a test did not take out of `prompts` fails it.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "huemill/HuemillMainWindow.h"
#include "utils/qt/colorwidgets/PaletteView.h"
#include "utils/qt/widgets/Prompts.h"

// Answers every message box with Ok and keeps "title: text" of each, so no
// test waits on a modal box.
class RecordingPrompts : public Prompts {
public:
    QMessageBox::StandardButton information(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return keep(title, text);
    }
    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return keep(title, text);
    }
    QMessageBox::StandardButton warning(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return keep(title, text);
    }
    QMessageBox::StandardButton critical(QWidget*, const QString& title, const QString& text,
        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return keep(title, text);
    }
    QStringList boxes;

private:
    QMessageBox::StandardButton keep(const QString& title, const QString& text)
    {
        boxes << title + QStringLiteral(": ") + text;
        return QMessageBox::Ok;
    }
};

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        const QString config = home.filePath(QStringLiteral(".config"));
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        resetStoredState();
        Prompts::setCurrent(&prompts);
        previousHandler() = qInstallMessageHandler(&dropPlatformNotes);
    }
    void TearDown() override
    {
        window.reset();
        Prompts::setCurrent(nullptr);
        qInstallMessageHandler(previousHandler());
        EXPECT_TRUE(prompts.boxes.isEmpty())
            << prompts.boxes.join(QStringLiteral(" | ")).toStdString();
    }

    // The offscreen platform notes once per shown window that it cannot pass
    // size limits on; that says nothing about the window.
    static QtMessageHandler& previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void dropPlatformNotes(
        QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        if (previousHandler())
            previousHandler()(type, context, message);
    }

    static void resetStoredState()
    {
        QSettings().clear();
        QSettings().sync();
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .removeRecursively();
    }

    HuemillMainWindow& open()
    {
        window = std::make_unique<HuemillMainWindow>(nullptr);
        return *window;
    }

    // Closes the window as the user would (the settings are written) and
    // builds a new one that reads them.
    HuemillMainWindow& reopen()
    {
        window->close();
        window.reset();
        return open();
    }

    /// The window's action with this text (its text as built, "&" included).
    QAction* action(const QString& text) const
    {
        QAction* found = nullptr;
        for (QAction* a : window->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (a->text() == text && !a->menu()) {
                EXPECT_EQ(found, nullptr) << "two actions named " << text.toStdString();
                found = a;
            }
        }
        EXPECT_NE(found, nullptr) << "no action named " << text.toStdString();
        return found;
    }

    QTemporaryDir home;
    RecordingPrompts prompts;
    std::unique_ptr<HuemillMainWindow> window;
};
