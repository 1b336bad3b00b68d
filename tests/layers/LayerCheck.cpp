/*
 * Reads a source tree line by line, turns includes and opened engine or platform namespaces into
 * reaches from a file to a target path, and weighs them against the layer map. run hands one Walk
 * to checkFile and checkReach, which collects upward and unplaced reaches, marks used allowances
 * and remembers reaches between folders of one level. Unused allowances and sibling loops can only
 * be told once the whole tree is read, so they are worked out after the walk.
 */
#include "layers/LayerCheck.h"

#include "platform/ecma/FormatText.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <tuple>
#include <utility>

namespace layers {

namespace {

std::string_view trimmedStart(std::string_view text) {
    const auto start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// On a match, text moves past the word and the blanks after it, so calls can be chained: "#
// include <x>" passes "#" and then "include". On a mismatch text stays as it was.
bool consume(std::string_view& text, std::string_view word) {
    if (text.substr(0, word.size()) != word) {
        return false;
    }
    text = trimmedStart(text.substr(word.size()));
    return true;
}

struct Include {
    std::string path;
    bool quoted;
};

// `#include "a/b.h"` or `#include <a/b.h>`.
std::optional<Include> includeOf(std::string_view line) {
    line = trimmedStart(line);
    if (!consume(line, "#") || !consume(line, "include") || line.empty()) {
        return std::nullopt;
    }
    const bool quoted = line.front() == '"';
    if (!quoted && line.front() != '<') {
        return std::nullopt;
    }
    // The search starts at 1 so that an opening quote is not taken for its own end. For "a/b.h" in
    // quotes, end is 6 and the path is the 5 characters from 1.
    const auto end = line.find(quoted ? '"' : '>', 1);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return Include{std::string(line.substr(1, end - 1)), quoted};
}

// The package folder of a namespace opened on the line ("namespace quorvent::iso::scene {" gives
// "quorvent/iso/scene/"), for the engine and the platform, whose namespaces are their folders.
std::optional<std::string> namespaceFolderOf(std::string_view line) {
    line = trimmedStart(line);
    if (!consume(line, "namespace")) {
        return std::nullopt;
    }
    const auto end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_:");
    const std::string_view name = line.substr(0, end);
    // Both prefixes are 10 characters long. Bare "platform" gives "platform/"; bare "quorvent" and
    // an unnamed namespace, whose name is empty, are turned away.
    if (name.substr(0, 10) != "quorvent::" && name.substr(0, 10) != "platform::" && name != "platform") {
        return std::nullopt;
    }
    std::string folder;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name.substr(at, 2) == "::") {
            folder += '/';
            // Steps over the second colon; the loop's own step passes the first.
            ++at;
        } else {
            folder += name[at];
        }
    }
    return folder + '/';
}

// Orders by file, then line, then target, both for the sorted lists and for choosing the first
// sideways reach.
bool before(const Reach& a, const Reach& b) {
    return std::tie(a.file, a.line, a.target) < std::tie(b.file, b.line, b.target);
}

} // namespace

std::string LayerReport::describe() const {
    using platform::ecma::formatText;
    std::string text;
    for (const Reach& reach : upward) {
        text += formatText("src/{}:{}: reaches up to {}\n", reach.file, reach.line, reach.target);
    }
    for (const Reach& reach : unplaced) {
        text += formatText("src/{}:{}: {} is outside the layer map (include it from src/)\n", reach.file, reach.line,
                           reach.target);
    }
    for (std::string_view name : unusedAllowances) {
        text += formatText("allowance {} is needed by nothing: remove it\n", platform::ecma::inQuotes(name));
    }
    for (const SiblingLoop& loop : siblingLoops) {
        text += formatText(
            "src/{}:{}: reaches {} and src/{}:{}: reaches {} back: give one of the two folders a layer above the "
            "other, or name the pair if they are one subsystem\n",
            loop.there.file, loop.there.line, loop.there.target, loop.back.file, loop.back.line, loop.back.target);
    }
    for (std::string_view name : unusedSiblingPairs) {
        text += formatText("sibling pair {} no longer reaches both ways: remove it\n", platform::ecma::inQuotes(name));
    }
    return text;
}

LayerReport LayerCheck::run(const std::filesystem::path& sourceRoot) const {
    Walk walk;
    walk.used.assign(m_map.allowances().size(), false);
    std::error_code error;
    // With an error_code the iterator does not throw: a root that cannot be opened gives an empty
    // walk with files at 0, and a failing step ends the loop.
    for (std::filesystem::recursive_directory_iterator it(sourceRoot, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file()) {
            // generic_string gives forward slashes on every platform, which the map's folder
            // prefixes need.
            checkFile(it->path(), it->path().lexically_relative(sourceRoot).generic_string(), walk);
        }
    }
    LayerReport& report = walk.report;
    for (std::size_t index = 0; index < walk.used.size(); ++index) {
        if (!walk.used[index]) {
            report.unusedAllowances.push_back(m_map.allowances()[index].name);
        }
    }
    findSiblingLoops(walk);
    std::ranges::sort(report.upward, before);
    std::ranges::sort(report.unplaced, before);
    // report is a reference into walk, so a plain return would copy it.
    return std::move(report);
}

void LayerCheck::checkFile(const std::filesystem::path& path, const std::string& relative, Walk& walk) const {
    ++walk.report.files;
    std::ifstream in(path);
    std::string line;
    for (std::int32_t number = 1; std::getline(in, line); ++number) {
        if (const auto include = includeOf(line)) {
            checkReach({relative, number, include->path}, include->quoted, walk);
        } else if (const auto folder = namespaceFolderOf(line)) {
            checkReach({relative, number, *folder}, false, walk);
        }
    }
}

// An unquoted include outside the map is a library's header; a quoted one is a project header included
// by a path not rooted at src/.
void LayerCheck::checkReach(Reach reach, bool quoted, Walk& walk) const {
    const LayerFolder* to = m_map.folderOf(reach.target);
    if (to == nullptr && !quoted) {
        return;
    }
    const LayerFolder* from = m_map.folderOf(reach.file);
    // A null to here means a quoted include, as unquoted ones have returned above.
    if (from == nullptr || to == nullptr) {
        walk.report.unplaced.push_back(std::move(reach));
        return;
    }
    if (to->level == from->level && to != from) {
        // The directory walk has no order: keep the first reach by place, so that reports are stable.
        const auto [entry, added] = walk.sideways.try_emplace({from->folder, to->folder}, reach);
        if (!added && before(reach, entry->second)) {
            entry->second = reach;
        }
    }
    if (to->level <= from->level) {
        return;
    }
    if (const Allowance* allowance = m_map.allowanceFor(reach.file, reach.target)) {
        // The pointer's distance from the start of the list is the allowance's index, which is
        // also its place in used.
        walk.used[static_cast<std::size_t>(allowance - m_map.allowances().data())] = true;
        return;
    }
    walk.report.upward.push_back(std::move(reach));
}

void LayerCheck::findSiblingLoops(Walk& walk) const {
    std::vector<const SiblingPair*> needed;
    for (const auto& [folders, there] : walk.sideways) {
        const auto back = walk.sideways.find({folders.second, folders.first});
        // A loop is stored under both orders of its folders, so (a, b) is taken and (b, a)
        // skipped, and the loop is reported once.
        if (folders.first > folders.second || back == walk.sideways.end()) {
            continue;
        }
        if (const SiblingPair* pair = m_map.siblingPairOf(folders.first, folders.second)) {
            needed.push_back(pair);
        } else {
            walk.report.siblingLoops.push_back({there, back->second});
        }
    }
    for (const SiblingPair& pair : m_map.siblingPairs()) {
        // Compares addresses: siblingPairOf returns pointers to the elements of this same list.
        if (std::ranges::find(needed, &pair) == needed.end()) {
            walk.report.unusedSiblingPairs.push_back(pair.name);
        }
    }
}

} // namespace layers
