#pragma once

#include <QString>
#include <string_view>

namespace kestravo::app {

// The core's UTF-8 text as Qt's.
inline QString qs(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

}  // namespace kestravo::app
