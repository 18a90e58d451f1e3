#pragma once
// What the image dialog tests share: the recording prompts with the full
// open-file form answered too, a clean settings store, an in-memory settings
// database, the built-in palette database and the 2x1 test image.

#include "../dialogs/PaletteDialogTestSupport.h"
#include "ImageFixtures.h"
#include "support/MemorySettingsDb.h"
#include "huemill/core/ImageLabel.h"
#include "huemill/img_manip/ImageDialogFrame.h"
#include "support/RecordingPrompts.h"
#include "support/SettingsBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace imgtest {

// Records the full open-file form (with its preselected filter) as well.
class FilePrompts : public hmtest::RecordingPrompts {
public:
    using hmtest::RecordingPrompts::getOpenFileName;
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
        const QString& filter, QString* selectedFilter) override
    {
        prompts.push_back({hmtest::PromptKind::OpenFileName, caption, filter, dir, parent});
        preselected = selectedFilter ? *selectedFilter : QString();
        return fileAnswer;
    }
    QString preselected;
};

// A dialog that counts the previews it builds.
template <class Dialog> class Counting : public Dialog {
public:
    using Dialog::Dialog;
    int builds = 0;

protected:
    HMImage* runWorker(std::vector<ConversionError>& errors) override
    {
        ++builds;
        return Dialog::runWorker(errors);
    }
};

// Shows the dialog as the active window, so that the focus moves in it as
// it does for a user.
inline void showActive(QDialog& dialog)
{
    dialog.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
}

// Types the text over the field's text as a user does, the field having the
// focus.
inline void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

class ImageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearStore();
        Prompts::setCurrent(&prompts_);
    }
    void TearDown() override
    {
        Prompts::setCurrent(nullptr);
        clearStore();
    }
    static void clearStore()
    {
        forgetLastSettings({"image_format_convert"});
        QSettings settings;
        settings.remove("default_palette_dir");
        settings.remove("default_palette_load_type");
    }
    static void storeLast(const QString& settingsLines)
    {
        QSettings().setValue("dialog_image_format_convert_settings", settingsLines);
    }
    static const PaletteDB& builtIn()
    {
        static const PaletteDB db = [] {
            PaletteDB d;
            d.load();
            return d;
        }();
        return db;
    }
    std::vector<hmtest::Prompt> boxes() const { return prompts_.of(hmtest::PromptKind::Critical); }
    static hmtest::Prompt report(const QString& lines)
    {
        return {hmtest::PromptKind::Critical, "Could not build converter",
            "The following errors occured:\n" + lines};
    }
    static qint64 previewKey(ImageDialogFrame& dialog)
    {
        return dialog.preview->pixmap(Qt::ReturnByValue).cacheKey();
    }

    MemorySettingsDb settingsDb_;
    FilePrompts prompts_;
    std::unique_ptr<HMImage> image_ = rgbRow({0x1E3C5A, 0xFFFFFF});
};

} // namespace imgtest
