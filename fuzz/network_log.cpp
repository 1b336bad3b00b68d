// Reads any bytes as what a network-log peer sends: frames cut at zero bytes, each handed to the
// connection as the socket would, and the same bytes once more as one message's payload.
#include "platform/MainLoop.h"
#include "platform/net/XMLSocket.h"
#include "quorvent/monitoring/net/UnsizedSocketConnection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvent::monitoring::net::UnsizedSocketConnection;
    platform::MainLoop loop;
    platform::net::XMLSocket socket(loop);
    const auto connection = UnsizedSocketConnection::create(socket);
    connection->setErrorHandler([](const std::string&) {});
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= bytes.size();) {
        std::size_t end = bytes.find('\0', start);
        end = end == std::string_view::npos ? bytes.size() : end;
        connection->receiveFrame(std::string(bytes.substr(start, end - start)));
        start = end + 1;
    }
    connection->processMessage(bytes);
    return 0;
}
