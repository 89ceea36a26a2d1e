#include <gtest/gtest.h>

#include "platform/Runtime.h"

int main(int argc, char** argv) {
    platform::InitApplication();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
