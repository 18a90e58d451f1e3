// The generator commands on a driver that reports OpenGL below 2.0 while it
// still offers the shader and framebuffer extensions (Mesa told so through
// MESA_GL_VERSION_OVERRIDE): the renderer's loader has no 2.0 entry points
// there, so the check refuses, in one box with the reason and no dialog.
// Mesa reads the variable once per process, before its first context: a
// copy of this binary runs the case below in a process of its own.
#include "huemill/MainWindowFixture.h"
#include "huemill/img_gen/OpenGLProbe.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

class GeneratorsOnOldOpenGLTest : public MainWindowFixture { };

} // namespace

TEST(GeneratorsOnOldOpenGL, EachVersionBelow2ShowsTheRenderErrorAndNothingOnStandardError)
{
    for (const char* version : {"1.5", "1.1"}) {
        SCOPED_TRACE(version);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The case is one of this binary: a shard setting inherited from
        // this run would leave it out.
        env.remove("GTEST_TOTAL_SHARDS");
        env.remove("GTEST_SHARD_INDEX");
        env.insert("MESA_GL_VERSION_OVERRIDE", version);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests",
                "--gtest_filter=GeneratorsOnOldOpenGLTest.DISABLED_"
                "OneBoxWithTheReasonAndNoDialog"});
        ASSERT_TRUE(child.waitForStarted(10000));
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished(10000);
            FAIL() << "the case did not end within two minutes";
        }
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardError()), QString());
    }
}

TEST_F(GeneratorsOnOldOpenGLTest, DISABLED_OneBoxWithTheReasonAndNoDialog)
{
    const QString version = qEnvironmentVariable("MESA_GL_VERSION_OVERRIDE");
    ASSERT_FALSE(version.isEmpty());
    QString reason;
    ASSERT_FALSE(OpenGLProbe::usable(&reason)) << "OpenGL " << version.toStdString();
    // The driver's own version text (Mesa adds its name and release).
    EXPECT_TRUE(reason.startsWith("The OpenGL driver offers version " + version + " "))
        << reason.toStdString();
    EXPECT_TRUE(reason.endsWith("; the generators need 2.0 or later.")) << reason.toStdString();
    EXPECT_FALSE(reason.contains('\n')) << reason.toStdString();

    HuemillMainWindow& w = open();
    w.macroRecord();
    expectEveryGeneratorRefused(reason);
    EXPECT_TRUE(prompts_.progresses.empty());
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    EXPECT_EQ(w.getMacroSystem().count(), 0);
}
