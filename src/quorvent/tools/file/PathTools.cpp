/*
 * Resolves and takes apart path strings purely as text. Both normalize and concatRelativePath turn
 * backslashes of the relative path into "/", split it into segments, filter those and join the
 * rest. The first falls back on the second when ".." would climb too far. The split pieces are
 * views, so the string they were cut from must outlive them; that is why converted paths are held
 * in named locals.
 */
#include "quorvent/tools/file/PathTools.h"

#include <algorithm>
#include <vector>

namespace quorvent::tools::file {
namespace {

// Gives one piece more than there are separators, so an empty text yields one empty piece and "a/"
// yields "a" and "". That last empty piece is what carries a final slash through split and join.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string join(const std::vector<std::string_view>& pieces, char separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += pieces[i];
    }
    return out;
}

std::string replaced(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

} // namespace

bool PathTools::isAbsolute(std::string_view path) {
    return path.size() >= 2 && path[1] == ':';
}

std::string PathTools::normalize(std::string_view base, std::string_view path) {
    if (base.empty()) {
        return std::string(path);
    }
    if (path.empty() || isAbsolute(path)) {
        return std::string(base);
    }
    // Backslashes are converted first, since removeFinalSlash only knows "/". Without the removal,
    // "a/b/" would leave an empty last segment and the first ".." would pop that instead of "b".
    const std::string folder = removeFinalSlash(replaceBackSlash(base));
    const std::string relative = replaceBackSlash(path);
    std::vector<std::string_view> stack = split(folder, '/');
    for (const std::string_view segment : split(relative, '/')) {
        if (segment == ".") {
            continue;
        }
        if (segment != "..") {
            // The first segment, such as a drive, is never popped. From "a/b", "../c" pops "b" and
            // gives "a/c", while "../../c" meets a stack of one and becomes "a/b/c/" through the
            // fallback, which starts again from the whole folder.
            stack.push_back(segment);
        } else if (stack.size() > 1) {
            stack.pop_back();
        } else {
            return concatRelativePath(folder, relative);
        }
    }
    return join(stack, isAbsolute(folder) ? '\\' : '/');
}

std::string PathTools::concatRelativePath(std::string_view base, std::string_view path) {
    if (base.empty()) {
        return std::string(path);
    }
    // The base is a folder even when its name holds a dot.
    std::string out(base);
    if (out.back() != '/') {
        out += '/';
    }
    const std::string relative = replaceBackSlash(path);
    std::vector<std::string_view> kept;
    for (const std::string_view segment : split(relative, '/')) {
        if (segment != "." && segment != "..") {
            kept.push_back(segment);
        }
    }
    // Segments are always separated, even a folder named with a dot; only the end tells file from folder.
    out += join(kept, '/');
    // A path that ended with "/" already left its slash through the empty last segment, so the
    // check on the end avoids a double one. Onto "x", "a/b" gives "x/a/b/" and "a/b.png" gives
    // "x/a/b.png".
    if (!kept.empty() && getExtension(kept.back()).empty() && out.back() != '/') {
        out += '/';
    }
    return out;
}

std::string PathTools::replaceSlash(std::string_view path) {
    return replaced(path, '/', '\\');
}

std::string PathTools::replaceBackSlash(std::string_view path) {
    return replaced(path, '\\', '/');
}

std::string PathTools::removeFinalSlash(std::string_view path) {
    if (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string PathTools::addFinalSlash(std::string_view path) {
    if (!getExtension(path).empty() || (!path.empty() && path.back() == '/')) {
        return std::string(path);
    }
    return std::string(path) + '/';
}

std::string PathTools::getFileName(std::string_view path, bool withExtension) {
    const std::string converted = replaceBackSlash(path);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole string is the name.
    const std::string name = converted.substr(converted.rfind('/') + 1);
    const auto lastDot = name.rfind('.');
    if (withExtension || lastDot == std::string::npos) {
        return name;
    }
    return name.substr(0, lastDot);
}

std::string PathTools::getPath(std::string_view path) {
    std::string converted = replaceBackSlash(path);
    // The same wrap empties a bare file name, which addFinalSlash then turns into "/".
    converted.resize(converted.rfind('/') + 1);
    return addFinalSlash(converted);
}

std::string PathTools::getExtension(std::string_view path) {
    // The whole path counts: a dot in a folder name makes the rest of the path the extension.
    const auto lastDot = path.rfind('.');
    if (lastDot == std::string_view::npos) {
        return {};
    }
    std::string extension(path.substr(lastDot + 1));
    // Only ASCII letters are lowered, whatever the locale: "PNG" becomes "png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension;
}

} // namespace quorvent::tools::file
