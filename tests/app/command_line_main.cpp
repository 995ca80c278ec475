// The command line's tests and the notifications' run on a session bus of their own, made before
// the application object, which the window's runs need.
#include <clocale>
#include <gtest/gtest.h>
#include <optional>

#include "PrivateSessionBus.h"
#include "app/Application.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::optional<PrivateSessionBus> bus;
    if (!GTEST_FLAG_GET(list_tests))
        bus.emplace();
    app::Application application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
