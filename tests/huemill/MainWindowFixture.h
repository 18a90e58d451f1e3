#pragma once
// A fresh main window per test in a HOME of its own (`home`; ctest runs the
// cases in parallel processes), so each case starts as a first start does.
// Every prompt goes to a scripted double: one that a test did not script
// fails it.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "huemill/HuemillMainWindow.h"
#include "support/ModalResponder.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "utils/image/HMImage.h"
#include "utils/qt/colorwidgets/PaletteView.h"

// Clicks the main window palette view's cell at (column, row) of its
// 16-column grid (cells 12 wide with a gap of 2, from (1, 1)).
inline void clickCell(
    const PaletteView* view, int column, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(const_cast<PaletteView*>(view), Qt::LeftButton, modifiers,
        QPoint(1 + column * 14 + 6, 1 + row * 14 + 6));
}

// n opaque reds: base, base + 16, base + 32 ...
inline Palette16 ramp(size_t n, unsigned int base = 0)
{
    Palette16 p;
    for (size_t i = 0; i < n; ++i)
        p.colors.emplace_back(base + unsigned(i) * 16, 0, 0, 65535);
    return p;
}

// An 8 x 4 image of 8-bit indices, every pixel `index`.
inline HMImage* indexed8(const Palette16& palette, unsigned char index = 1)
{
    auto* px = new unsigned char[8 * 4];
    std::memset(px, index, 32);
    return new HMImage(8, 4, HMImage::MODE_INDEXED_8BIT, px, palette);
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            savedEnvironment_.emplace_back(name, qgetenv(name));
        const QString config = home_.filePath(QStringLiteral(".config"));
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".local/share"))));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings().clear();
    }
    // The process's own private HOME comes back, so a later test in the same
    // process does not find this test's folder (removed with it).
    void TearDown() override
    {
        window_.reset();
        for (const auto& [name, value] : savedEnvironment_)
            qputenv(name, value);
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
            config.isEmpty() ? QDir::home().filePath(QStringLiteral(".config"))
                             : QFile::decodeName(config));
    }

    HuemillMainWindow& open()
    {
        window_ = std::make_unique<HuemillMainWindow>(nullptr);
        return *window_;
    }

    // Makes the image current as undo and project loading do: nothing is
    // recorded, and the window keeps a copy of its own.
    void putImage(HMImage* image, const QString& fileName, bool modified)
    {
        std::unique_ptr<HMImage> kept(image);
        window_->setImage(kept.get(), fileName, modified, true);
    }

    // Closes the window as the user would (the settings are written) and
    // builds a new one that reads them.
    HuemillMainWindow& reopen()
    {
        window_->close();
        window_.reset();
        return open();
    }

    /// The window's action with this text (its text as built, "&" included).
    QAction* action(const QString& text) const
    {
        QAction* found = nullptr;
        for (QAction* a : window_->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (a->text() == text && !a->menu()) {
                EXPECT_EQ(found, nullptr) << "two actions named " << text.toStdString();
                found = a;
            }
        }
        EXPECT_NE(found, nullptr) << "no action named " << text.toStdString();
        return found;
    }

    /// Triggers every generator command (IFS, in no menu, through its slot)
    /// where the OpenGL check fails: each must show one "Render error" box
    /// with `reason` and open no dialog.
    void expectEveryGeneratorRefused(const QString& reason)
    {
        // A dialog that opened would run an event loop: this closes it and counts.
        hmtest::DialogCounter dialogs;
        const char* const commands[] = {"Mandelbrot...", "Julia...", "Noise...", "!!!Gradient...",
            "!!!Moiree...", "Apollonian...", "Plasma"};
        for (const char* command : commands) {
            prompts_.answer(
                hmtest::ScriptedPrompts::button(hmtest::PromptKind::Critical, QMessageBox::Ok));
            action(command)->trigger();
        }
        prompts_.answer(
            hmtest::ScriptedPrompts::button(hmtest::PromptKind::Critical, QMessageBox::Ok));
        window_->imageGenerateIFS();
        dialogs.stop();

        EXPECT_EQ(0, dialogs.count());
        ASSERT_EQ(8u, prompts_.prompts.size());
        for (const hmtest::ScriptedPrompts::Shown& shown : prompts_.prompts) {
            EXPECT_EQ("Render error", shown.title);
            EXPECT_EQ(
                "The image generators draw with OpenGL, which is not available here.\n" + reason,
                shown.text);
        }
    }

    /// The property panel's value in a group ("Palette", "Image") at a row
    /// ("Size", "Mode", ...); a test failure and "" when there is none.
    QString panel(const QString& group, const QString& row) const
    {
        const auto trees = window_->findChildren<QTreeWidget*>();
        EXPECT_EQ(trees.size(), 1);
        for (QTreeWidget* tree : trees) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = tree->topLevelItem(i);
                if (item->text(0) != group)
                    continue;
                for (int j = 0; j < item->childCount(); ++j)
                    if (item->child(j)->text(0) == row)
                        return item->child(j)->text(1);
            }
        }
        ADD_FAILURE() << "no panel row " << group.toStdString() << " / " << row.toStdString();
        return QString();
    }

    hmtest::TempDir tmp_;
    QDir home_ {QFile::decodeName(tmp_.path().c_str())};
    hmtest::ScriptedPrompts prompts_;
    std::unique_ptr<HuemillMainWindow> window_;

private:
    std::vector<std::pair<const char*, QByteArray>> savedEnvironment_;
};
