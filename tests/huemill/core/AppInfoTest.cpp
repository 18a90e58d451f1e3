#include "huemill/core/AppInfo.h"

#include "huemill/dialogs/HuemillAboutDialog.h"

#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

TEST(AppInfoTest, TheTestProgramRunsUnderTheProgramsNames)
{
    // The names the test program registers decide where the settings are
    // kept and where the about box points, as they do for the program.
    const QString store = QSettings().fileName();
    EXPECT_TRUE(store.endsWith(QStringLiteral("/Zerlo/Huemill.conf"))) << store.toStdString();

    HuemillAboutDialog about(nullptr);
    QStringList texts;
    for (QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.join('\n').contains(
        QStringLiteral("<a href=\"https://huemill.example/\">https://huemill.example/</a>")))
        << texts.join('\n').toStdString();
}
