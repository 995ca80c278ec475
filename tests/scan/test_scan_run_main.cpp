// The window test needs one application object for the whole run: the program's own, so an
// error that escapes a click reaches its general error handler as in the program.
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    app::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
