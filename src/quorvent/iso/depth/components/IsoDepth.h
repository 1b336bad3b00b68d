#pragma once

namespace quorvent::iso::depth::components {

// The depth of a character, item, label or follower: the top-view y of its foot, greater nearer the viewer.
class IsoDepth {
public:
    double depth = 0;

    explicit IsoDepth(double depth = 0) : depth(depth) {}
};

} // namespace quorvent::iso::depth::components
