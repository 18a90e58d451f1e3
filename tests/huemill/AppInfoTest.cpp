/*
 * Checks that the test program runs with the organization name, application name and organization
 * domain of the program.
 */
#include "huemill/AppInfo.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(AppInfoTest, TheTestProgramRunsUnderTheProgramsNames)
{
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Zerlo"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Huemill"));
    EXPECT_EQ(QCoreApplication::organizationDomain(), QStringLiteral("huemill.example"));
}
