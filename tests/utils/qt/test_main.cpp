// Entry point of the widget test binary. Widgets need a QApplication before
// the first one is built, so this replaces GoogleTest's own main. The
// organisation and application names are the program's, so code that opens
// a fresh QSettings sees the same store as in the program; every test runs
// with a private HOME and XDG folders (see cmake/HMTesting.cmake).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Zerlo"));
  QCoreApplication::setApplicationName(QStringLiteral("Huemill"));
  return RUN_ALL_TESTS();
}
