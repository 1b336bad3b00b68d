#pragma once

#include <string>
#include <string_view>

namespace quorvent::tools::file {

// Functions on path strings with "/" as separator; backslashes are accepted where a function converts
// them. "Absolute" means a drive letter: the second character is ':'. Nothing touches the file system.
class PathTools {
public:
    PathTools() = delete;

    static bool isAbsolute(std::string_view path);
    // `path` resolved against the folder `base`: "." dropped, ".." going up. When ".." would climb out
    // of the base, the plain segments are appended instead (see concatRelativePath). The result ends with
    // "/" only when `path` does; it is joined with backslashes when `base` is absolute. An absolute
    // `path` gives `base` unchanged.
    static std::string normalize(std::string_view base, std::string_view path);
    // `base` as a folder followed by the segments of `path` other than "." and "..", each segment without
    // an extension followed by "/".
    static std::string concatRelativePath(std::string_view base, std::string_view path);
    static std::string replaceSlash(std::string_view path);
    static std::string replaceBackSlash(std::string_view path);
    // Removes one final "/".
    static std::string removeFinalSlash(std::string_view path);
    // Appends "/" unless the path ends with one or looks like a file (has an extension).
    static std::string addFinalSlash(std::string_view path);
    // The last segment, with or without its last extension.
    static std::string getFileName(std::string_view path, bool withExtension = true);
    // Everything up to and including the last "/", as a folder ("/" for a bare file name).
    static std::string getPath(std::string_view path);
    // The text after the last "." of the last segment, lower-cased; empty when that segment has no ".".
    static std::string getExtension(std::string_view path);
};

} // namespace quorvent::tools::file
