#pragma once

namespace platform {

// Answer of the platform to a permission question. Only `granted` allows the use.
enum class PermissionStatus { unknown, granted, denied, onlyWhenInUse };

} // namespace platform
