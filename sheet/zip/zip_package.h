#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct zip;

namespace kestravo {

// Read-only access to the parts of a ZIP package. Part names are matched without regard
// to ASCII letter case and with backslashes read as slashes, as some writers store them.
class ZipPackage {
public:
    // Opens the archive at `path`; failures are Fallo (archivo_no_encontrado or
    // error_lectura) whose description names `shown_path`.
    ZipPackage(const std::string& path, const std::string& shown_path);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool has_part(std::string_view name) const { return find(name).has_value(); }

    // Streams the part's inflated bytes to `sink` in pieces of at most `chunk_size`;
    // a missing part or a damaged entry is an error_lectura Fallo.
    void read_part(std::string_view name, std::size_t chunk_size,
                   const std::function<void(const char*, std::size_t)>& sink) const;

    // `name` as stored lookups see it: lower case, "/" separators, no leading "/".
    static std::string normalize(std::string_view name);

private:
    std::optional<std::uint64_t> find(std::string_view name) const;

    zip* archive_ = nullptr;
    std::string shown_path_;
    std::unordered_map<std::string, std::uint64_t> index_;
};

}  // namespace kestravo
