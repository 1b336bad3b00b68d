#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::net {
class CurlLibrary;
class RemoteCallConnection;
class URLLoader;
class XMLSocket;
} // namespace platform::net
