#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace platform::ecma {

// The runtime's JSON.stringify(value) without indentation: no blank between tokens, members in their
// order, every number written as the runtime writes a Number ("3", not "3.0"; a number that is not finite
// as null). Text that is not well-formed UTF-8 has its bad bytes replaced by U+FFFD. The value is walked
// recursively: read outside JSON through ShallowJson, which bounds its nesting.
std::string jsonStringify(const nlohmann::ordered_json& value);

} // namespace platform::ecma
