#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "resources/Layouts.h"

int main(int argc, char** argv) {
    platform::InitApplication(layout::kProgram);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
