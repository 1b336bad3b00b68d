#include "quorvent/monitoring/PosInfos.h"

#include <algorithm>

namespace quorvent::monitoring {

namespace {
constexpr std::string_view thisFile = __FILE__;
constexpr std::string_view thisRelative = "src/quorvent/monitoring/PosInfos.cpp";

// The checkout folder the sources were compiled from, found from this very file's path.
constexpr std::string_view sourceRoot() {
    if (thisFile.size() >= thisRelative.size() &&
        thisFile.substr(thisFile.size() - thisRelative.size()) == thisRelative) {
        return thisFile.substr(0, thisFile.size() - thisRelative.size());
    }
    return {};
}

std::string_view baseName(std::string_view path) {
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view withoutExtension(std::string_view name) {
    auto dot = name.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The path below the checkout, or an empty view when the file is not from this checkout.
std::string_view relativeToRoot(std::string_view path) {
    constexpr auto root = sourceRoot();
    if (!root.empty() && startsWith(path, root)) {
        return path.substr(root.size());
    }
    if (startsWith(path, "src/") || startsWith(path, "tests/")) {
        return path;
    }
    for (std::string_view layer : {"/src/", "/tests/"}) {
        if (auto found = path.rfind(layer); found != std::string_view::npos) {
            return path.substr(found + 1);
        }
    }
    return {};
}

// The path inside a layer folder (src/ or tests/), without the game's own layer name.
std::string_view packagePath(std::string_view relative) {
    for (std::string_view layer : {"src/", "tests/"}) {
        if (startsWith(relative, layer)) {
            auto inLayer = relative.substr(layer.size());
            return startsWith(inLayer, "game/") ? inLayer.substr(5) : inLayer;
        }
    }
    return {};
}
} // namespace

std::string_view PosInfos::fileName() const {
    return baseName(m_file);
}

int32_t PosInfos::lineNumber() const {
    return m_line;
}

std::string PosInfos::className() const {
    return classNameOf(m_file);
}

std::string_view PosInfos::methodName() const {
    std::string_view function = m_function;
    return function == withoutExtension(fileName()) ? std::string_view("new") : function;
}

std::string PosInfos::classNameOf(std::string_view sourcePath) {
    auto package = packagePath(relativeToRoot(sourcePath));
    if (package.empty()) {
        return std::string(withoutExtension(baseName(sourcePath)));
    }
    std::string name(withoutExtension(package));
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

} // namespace quorvent::monitoring
