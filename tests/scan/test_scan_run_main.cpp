// The window test needs one application object for the whole run: the program's own, so an
// error that escapes a click reaches its general error handler as in the program.
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    app::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
