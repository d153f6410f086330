// The test main of the window's tests: Qt's offscreen platform unless told
// otherwise, and one QApplication for all tests; or, when the signal tests
// start it as their child, the converting window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/app/SignalChild.h"

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (qEnvironmentVariableIsSet(kSignalChildVariable)) return ConvertUntilASignal();
  // What the window remembers goes to a folder of the tests' own, never the
  // user's settings.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
