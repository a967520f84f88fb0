#include "support/Portable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    // Tests pin the time zone unless a test sets its own; dates follow the
    // environment's locale as in the programs.
    setenv("TZ", "UTC", 0);
    tzset();
    std::setlocale(LC_TIME, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
