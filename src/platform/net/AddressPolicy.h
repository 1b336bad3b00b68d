#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// What an address is used for. Each use lets its own kinds of address through: the table in
// AddressPolicy.cpp says which, and how each is checked.
enum class AddressUse {
    // A file or download the runtime loads (URLLoader).
    asset,
    // An address a configuration, a data file or the launch names, loaded or shown later.
    named,
    // A page the game shows in a web view.
    page,
    // What a web view is given to open (StageWebView::loadURL): a page, code to run in it, an empty page.
    view,
    // A page's own navigation, which the game hears before it is followed.
    navigation,
    // A page's navigation that the view sends for the page, given where the page is: sent by us rather than
    // by the page, it escapes the page's own limits.
    followed,
    // A request a page makes: frames, forms, images, scripts, fetches, workers.
    request,
    // A window a page opens, given where the page is: its address is offered as the page's navigation.
    window,
    // An address handed to the system's browser.
    systemBrowser,
    // The tracker's page.
    trackerPage,
};

// What an address is, by its scheme.
enum class AddressKind {
    // http or https.
    web,
    // An address at the host of the application's own origin (ApplicationOrigin): a file of the application folder.
    content,
    file,
    // No scheme: a path relative to the application folder.
    relative,
    // "javascript:" and the code that follows.
    code,
    // "about:blank" as written.
    blank,
    // data:, blob: and the other about: addresses, which lead to no other document or file.
    inert,
    // Any other scheme.
    other,
};

// What the policy says of an address for one use.
struct AddressVerdict {
    AddressKind kind = AddressKind::other;
    // The scheme in lower case; empty for a relative path.
    std::string scheme;
    // Why the use refuses the address; none when it passes.
    std::optional<std::string> refusal;
    // What to hand on when it passes: the address as the browser reads it where the use reads it so (so that
    // what was checked is what the browser reads), the code of a "javascript:" address, or the address as
    // written.
    std::string address;
    // A file or application origin's address read for the use: the file's path below Folders::application().
    std::filesystem::path file;
};

// The one place that reads an address from outside and says, for each use, whether it passes and why not.
// The scheme is read once, as written. Where a use reads the address as the browser does (BrowserAddress),
// an http or https address needs a host, a file address must name a file inside the application folder (also
// once links are followed; its query and fragment aside), an address at the application's origin must be an https
// one whose path's names (percent-decoded) make a relative path ConfinedPath accepts, and a relative path is a file's
// name as written, refused with a control character or when it could leave the folder (ConfinedPath's rules); a tab,
// a line break, a "\" or a "%2e%2e" then leads nowhere else than the browser would go.
class AddressPolicy {
public:
    AddressPolicy() = delete;

    // The verdict on `address` for `use`; `pageAt` is where the page is, for the uses that depend on it.
    static AddressVerdict judge(AddressUse use, std::string_view address, std::string_view pageAt = {});
    // Why the use refuses the address; none when it passes.
    static std::optional<std::string> refusal(AddressUse use, std::string_view address);
};

} // namespace platform::net
