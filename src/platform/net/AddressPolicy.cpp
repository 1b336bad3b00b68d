#include "platform/net/AddressPolicy.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/net/ApplicationOrigin.h"
#include "platform/net/BrowserAddress.h"
#include "platform/net/UrlScheme.h"

#include <array>
#include <system_error>

namespace platform::net {

namespace {

// How a use takes an address of one kind.
enum class Take : std::uint8_t {
    // Not at all.
    refused,
    // As written: whoever takes it has its own rules (a loader confines a relative path itself).
    written,
    // As the browser reads it (see AddressPolicy.h); handed on in that form.
    read,
    // As written: it leads to no other document or file.
    nowhere,
    // Its code is run in the page.
    run,
};

struct Rule {
    AddressUse use;
    // By AddressKind: web, content, file, relative, code, blank, inert, other.
    std::array<Take, 8> takes;
    // A file address passes only from a page that is itself a file.
    bool fileFromFileOnly = false;
    // Why an address of a kind refused is refused; empty: its scheme is named.
    std::string_view refusal;
};

using enum Take;

constexpr bool inUseOrder(const auto& table) {
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (static_cast<std::size_t>(table[index].use) != index) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view notOpened = "a web view does not open it";

// Every use, and what it takes of each kind.
// clang-format off
constexpr std::array<Rule, 10> rules = {{
    //                                  web      content  file     relative code     blank    inert    other
    {AddressUse::asset,               {written, read,    read,    written, refused, refused, refused, refused}, false, {}},
    {AddressUse::named,               {read,    read,    read,    read,    refused, refused, refused, refused}, false, {}},
    {AddressUse::page,                {read,    read,    read,    read,    refused, refused, refused, refused}, false, {}},
    {AddressUse::view,                {written, read,    written, written, run,     written, refused, refused}, false, notOpened},
    {AddressUse::navigation,          {read,    read,    read,    read,    refused, refused, refused, refused}, false, {}},
    {AddressUse::followed,            {written, read,    written, refused, refused, refused, refused, refused}, true,  notOpened},
    {AddressUse::request,             {read,    read,    read,    read,    refused, nowhere, nowhere, refused}, false, {}},
    {AddressUse::window,              {read,    read,    read,    refused, refused, refused, refused, refused}, true,  notOpened},
    {AddressUse::systemBrowser,       {read,    refused, refused, refused, refused, refused, refused, refused}, false,
                                       "only http and https addresses are opened"},
    {AddressUse::trackerPage,         {read,    read,    read,    read,    refused, refused, refused, refused}, false, {}},
}};
// clang-format on
static_assert(inUseOrder(rules), "a use's rule stands at its place");

AddressKind kindOf(std::string_view address, std::string_view scheme) {
    if (scheme.empty()) {
        return AddressKind::relative;
    }
    if (scheme == "http" || scheme == "https") {
        return AddressKind::web;
    }
    if (scheme == "file") {
        return AddressKind::file;
    }
    if (scheme == "javascript") {
        return AddressKind::code;
    }
    if (address == "about:blank") {
        return AddressKind::blank;
    }
    return scheme == "data" || scheme == "blob" || scheme == "about" ? AddressKind::inert : AddressKind::other;
}

// Whether a web address's host is the application origin's, as the browser may also write it (with the root's dot).
bool atApplicationHost(std::string_view address, std::string_view scheme) {
    std::string ignored;
    const auto read = BrowserAddress::read(address, scheme, false, ignored);
    return read &&
           (read->host() == ApplicationOrigin::host || read->host() == std::string(ApplicationOrigin::host) + ".");
}

// The path below the application folder that an address at the application's origin names: its path's names,
// decoded, as a relative path from outside.
std::optional<std::filesystem::path> atOrigin(const BrowserAddress& address, std::string& refusal) {
    if (address.scheme != "https" || address.host() != ApplicationOrigin::host ||
        address.authority.size() != ApplicationOrigin::host.size()) {
        refusal = ecma::formatText("the application's files are served at {}/ only", ApplicationOrigin::origin);
        return std::nullopt;
    }
    if (address.holdsEncodedSeparator()) {
        refusal = "an encoded \"/\" or zero byte in the path";
        return std::nullopt;
    }
    if (Folders::application().empty()) {
        refusal = "no application folder";
        return std::nullopt;
    }
    const auto folder = Folders::application().lexically_normal();
    std::string error;
    const auto path = filesystem::ConfinedPath::resolve(folder, address.filePath().substr(1), error);
    if (!path) {
        constexpr std::string_view prefix = "path refused: ";
        refusal = error.starts_with(prefix) ? error.substr(prefix.size()) : error;
        return std::nullopt;
    }
    return path->lexically_relative(folder);
}

// The path below the application folder that a file address names, once links are followed.
std::optional<std::filesystem::path> belowApplication(const BrowserAddress& address, std::string& refusal) {
    std::error_code failure;
    const auto folder = std::filesystem::absolute(Folders::application(), failure).lexically_normal();
    const auto file = std::filesystem::path(address.filePath()).lexically_normal();
    std::string ignored;
    if (Folders::application().empty() || failure || !filesystem::ConfinedPath::contains(folder, file, ignored)) {
        refusal = "the file lies outside the application folder";
        return std::nullopt;
    }
    return file.lexically_relative(folder);
}

// The browser's reading of the address (see AddressPolicy.h), into the verdict.
void readAsBrowser(std::string_view address, AddressVerdict& verdict) {
    std::string refusal;
    if (verdict.kind == AddressKind::relative) {
        const char* refused =
            BrowserAddress::holdsControl(address)
                ? "a control character in the address"
                : filesystem::ConfinedPath::lexicalRefusal(address.substr(0, address.find_first_of("?#")));
        if (refused != nullptr) {
            verdict.refusal = refused;
        }
        return;
    }
    const bool file = verdict.kind == AddressKind::file;
    auto browser = BrowserAddress::read(address, verdict.scheme, file, refusal);
    if (!browser) {
        verdict.refusal = refusal;
        return;
    }
    if (file || verdict.kind == AddressKind::content) {
        const auto below = file ? belowApplication(*browser, refusal) : atOrigin(*browser, refusal);
        if (!below) {
            verdict.refusal = refusal;
            return;
        }
        verdict.file = *below;
        if (!file) {
            browser->authority = ApplicationOrigin::host;
        }
    }
    verdict.address = browser->text();
}

} // namespace

AddressVerdict AddressPolicy::judge(AddressUse use, std::string_view address, std::string_view pageAt) {
    const Rule& rule = rules[static_cast<std::size_t>(use)];
    AddressVerdict verdict;
    verdict.scheme = urlScheme(address);
    verdict.kind = kindOf(address, verdict.scheme);
    if (verdict.kind == AddressKind::web && atApplicationHost(address, verdict.scheme)) {
        verdict.kind = AddressKind::content;
    }
    verdict.address = address;
    Take take = rule.takes[static_cast<std::size_t>(verdict.kind)];
    if (rule.fileFromFileOnly && verdict.kind == AddressKind::file &&
        kindOf(pageAt, urlScheme(pageAt)) != AddressKind::file) {
        take = refused;
    }
    switch (take) {
        case refused:
            verdict.refusal =
                verdict.kind == AddressKind::content ? "the application's files are shown in a web view only"
                : rule.refusal.empty() ? ecma::formatText("scheme {} is not allowed", ecma::inQuotes(verdict.scheme))
                                       : std::string(rule.refusal);
            break;
        case read:
            readAsBrowser(address, verdict);
            break;
        case run:
            verdict.address = address.substr(verdict.scheme.size() + 1);
            break;
        case written:
        case nowhere:
            break;
    }
    return verdict;
}

std::optional<std::string> AddressPolicy::refusal(AddressUse use, std::string_view address) {
    return judge(use, address).refusal;
}

} // namespace platform::net
