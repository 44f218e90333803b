#pragma once

#include <filesystem>
#include <string_view>

namespace kestravo::test {

// A fresh directory under the system's temporary directory, named after the running test,
// removed with everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace kestravo::test
