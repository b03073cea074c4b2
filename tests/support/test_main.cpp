// Test entry point: every test runs inside a QApplication on the display the test runner provides
// (the private Xvfb of ./dev test); without a display it falls back to the offscreen platform.
#include "core/plain/ProcessStart.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // What the programs' own entry points do first (SIGXFSZ, descriptors 0-2), so the code under test
    // runs in the process it runs in for users.
    core::prepareProcess();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
