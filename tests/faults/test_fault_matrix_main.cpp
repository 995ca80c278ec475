// The update check runs on the real window, which needs the program's application object.
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    app::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
