// Widget tests need one application object for the whole run; it is the program's own, so
// the tests see its general error handler.
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv)
{
    // Test discovery at build time runs without the test's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    app::Application application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
