#pragma once

namespace platform::net {

// How a URLLoader hands over what it downloaded: UTF-8 text, or the bytes as they came.
enum class URLLoaderDataFormat { text, binary };

} // namespace platform::net
