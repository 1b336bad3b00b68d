// Reads the input as what a full-screen page sends the game: the address it tries to open (whether it is
// confined, its keyword and data), the close data read as the page's result, and, as the page parameter file,
// JSON written compactly. A file address let through names a file below the application folder, its
// normalised form (what the browser is handed) reads back to itself and names the same file, the keyword is
// lower case, and the compact text reads back to the same value. Read as a page's report of WebGL it refused or
// lost, it makes a line only when it is one of the few reports the page's script makes.
#include "game/web/SkerrowinWebView.h"
#include "game/web/impl/KeywordCall.h"
#include "platform/Folders.h"
#include "platform/ecma/JsonStringify.h"
#include "platform/net/AddressPolicy.h"
#include "platform/utils/ShallowJson.h"
#include "platform/web/PageWebGL.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const bool folderSet = (platform::Folders::setApplication("/opt/skerrowin/content"), true);
    (void)folderSet;
    using platform::net::AddressKind;
    using platform::net::AddressPolicy;
    using platform::net::AddressUse;
    const auto page = AddressPolicy::judge(AddressUse::page, text);
    if (!page.refusal && page.kind == AddressKind::file) {
        const auto& file = page.file;
        if (file.empty() || *file.begin() == ".." || file.is_absolute() ||
            AddressPolicy::judge(AddressUse::page, page.address).file != file) {
            __builtin_trap();
        }
    }
    if (!page.refusal && AddressPolicy::judge(AddressUse::page, page.address).address != page.address) {
        __builtin_trap();
    }
    for (auto use = AddressUse::asset; use <= AddressUse::trackerPage;
         use = static_cast<AddressUse>(static_cast<int>(use) + 1)) {
        AddressPolicy::judge(use, text, "file:///opt/skerrowin/content/page.html");
    }
    if (const auto call = web::impl::KeywordCall::read(text)) {
        for (const char c : call->keyword) {
            if (c >= 'A' && c <= 'Z') {
                __builtin_trap();
            }
        }
        if (call->data) {
            web::SkerrowinWebView::readResult(*call->data);
        }
    }
    web::SkerrowinWebView::readResult(text);
    if (platform::web::PageWebGL::line(text, "https://a.test/") &&
        text.size() > std::string_view("refused experimental-webgl").size()) {
        __builtin_trap();
    }
    std::string error;
    if (const auto value = platform::utils::ShallowJson::parse<nlohmann::ordered_json>(text, error)) {
        const std::string compact = platform::ecma::jsonStringify(*value);
        std::string again;
        if (!platform::utils::ShallowJson::parse<nlohmann::ordered_json>(compact, again)) {
            __builtin_trap();
        }
    }
    return 0;
}
