#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace quorvent::monitoring::net {
class UnsizedSocketConnection;
} // namespace quorvent::monitoring::net
