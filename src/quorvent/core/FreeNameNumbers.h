#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace quorvent::core {

// Numbers to put after a name so that it becomes free, found without trying every number from 1 again: per
// base name, the first number never tried yet and the numbers whose names were given up since.
class FreeNameNumbers {
public:
    using InUse = std::function<bool(const std::string&)>;

    // The base followed by the smallest number from 1 that gives a name not in use.
    std::string newName(std::string_view base, const InUse& inUse);
    // A name no longer in use: its number is free again for every base it may end in.
    void release(std::string_view name);
    // Whether any name was given yet: until then release has nothing to free.
    bool numbering() const { return !m_bases.empty(); }

private:
    struct Numbers {
        // Every number below it is in use or in freed.
        double next = 1;
        std::set<double> freed;
    };
    std::map<std::string, Numbers, std::less<>> m_bases;
};

} // namespace quorvent::core
