// Reads any bytes as the kernel's table of TCP sockets, looking for the owner of a connection's far end.
#include "platform/system/SocketOwner.h"

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sockaddr_storage from{};
    sockaddr_storage to{};
    auto& a = reinterpret_cast<sockaddr_in&>(from);
    auto& b = reinterpret_cast<sockaddr_in&>(to);
    a.sin_family = b.sin_family = AF_INET;
    a.sin_addr.s_addr = b.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(41394);
    b.sin_port = htons(8080);
    (void)platform::system::SocketOwner::in(std::string_view(reinterpret_cast<const char*>(data), size), from, to);
    return 0;
}
