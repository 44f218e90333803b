/*
 * Creates a directory under a name not yet taken and deletes it with its contents on destruction,
 * so that runs of the same test do not share files.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <system_error>

namespace kestravo::test {

namespace {

// The running test's name with every character that is awkward in a path replaced.
std::string test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        info ? std::string(info->test_suite_name()) + "-" + info->name() : "sin-test";
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which would split the path: `Suma/0`
        // becomes `Suma_0`.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

}  // namespace

TempDir::TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("kestravo-" + test_name() + "-" + std::to_string(random()));
        // The result is false when the directory already exists, which leads to another random
        // number; other errors throw and end the loop.
        if (std::filesystem::create_directory(path_)) return;
    }
}

TempDir::~TempDir() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kestravo::test
