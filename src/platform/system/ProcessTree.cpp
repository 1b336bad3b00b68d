/*
 * Finds the descendants of a process from one pass over /proc: the processes are filed under their
 * parents, then followed from the root down. Processes may start or end during the pass, so the
 * result is only a snapshot.
 */
#include "platform/system/ProcessTree.h"

#include "platform/system/ProcessStat.h"

#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform::system {

namespace {

// The parent of the process; 0 when it is gone.
pid_t parentOf(pid_t pid) {
    const auto stat = processStat(pid);
    char state = 0;
    long parent = 0;
    return stat && std::sscanf(stat->c_str(), " %c %ld", &state, &parent) == 2 ? static_cast<pid_t>(parent) : 0;
}

} // namespace

std::vector<pid_t> idsIn(const std::string& folder) {
    std::vector<pid_t> ids;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return ids;
    }
    while (const dirent* entry = ::readdir(directory)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        // Names such as "self" or "12a" are skipped, as the number must reach the end of the name.
        if (id > 0 && *end == '\0') {
            ids.push_back(static_cast<pid_t>(id));
        }
    }
    ::closedir(directory);
    return ids;
}

std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const pid_t pid : idsIn("/proc")) {
        children.emplace(parentOf(pid), pid);
    }
    std::vector<pid_t> tree{root};
    // The list is its own queue: with 3 under 1 and 5 under 3, root 1 gives 1, 3, 5.
    for (std::size_t next = 0; next < tree.size(); ++next) {
        const auto [first, last] = children.equal_range(tree[next]);
        for (auto child = first; child != last; ++child) {
            tree.push_back(child->second);
        }
    }
    return tree;
}

} // namespace platform::system
