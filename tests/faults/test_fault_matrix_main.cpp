// The update check runs on the real window, which needs the program's application object.
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv)
{
    // Test discovery at build time runs without the test's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    app::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
