// Widget tests need one application object for the whole run; it is the program's own, so
// the tests see its general error handler.
#include <clocale>
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    app::Application application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
