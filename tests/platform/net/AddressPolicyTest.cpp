/*
 * Runs many spellings of addresses through AddressPolicy and compares its verdicts: a refusal with
 * its reason, or the address to hand on and, for the application's own files, the path below the
 * folder. The big tables judge each address for each entry of `uses`; cellOf turns a verdict into
 * a short word or the refusal text, and expectTable compares that with the row. The application
 * folder is global state on which file addresses and the application's origin depend, so each test
 * sets it before judging and clears it at its end.
 */
#include "platform/net/AddressPolicy.h"

#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::net::AddressPolicy;
using platform::net::AddressUse;

// The order is that of the columns in the tables below. A new use needs a cell in every row: a row
// that is one short still compiles and leaves its last cell empty.
constexpr std::array uses = {AddressUse::asset,         AddressUse::named,      AddressUse::page,    AddressUse::view,
                             AddressUse::navigation,    AddressUse::followed,   AddressUse::request, AddressUse::window,
                             AddressUse::systemBrowser, AddressUse::trackerPage};

// What a cell of the table says: the address passes as written, passes as the browser reads it (the row's
// reading), passes as code, or is refused for that reason.
const std::string written = "=";
const std::string read = "read";
const std::string code = "code";
// From here on the texts are whole refusals, compared word for word.
const std::string outside = "the file lies outside the application folder";
const std::string control = "a control character in the address";
const std::string noHost = "no host in address";
const std::string notOpened = "a web view does not open it";
const std::string onlyWeb = "only http and https addresses are opened";

// The policy names a scheme in lower case, so the row for "JavaScript:" expects
// scheme("javascript") as well.
std::string scheme(std::string_view name) {
    return platform::ecma::formatText("scheme {} is not allowed", platform::ecma::inQuotes(name));
}

struct Row {
    std::string address;
    // What the browser's reading hands on, for the cells that say `read`.
    std::string reading;
    // By use, in the order of `uses`.
    std::array<std::string, uses.size()> cells;
};

// What a cell says of the verdict.
std::string cellOf(const platform::net::AddressVerdict& verdict, const Row& row) {
    // The order matters. A refusal counts before the address is looked at, and "as written" comes
    // before the reading, so a row whose address already equals its reading expects `written`.
    if (verdict.refusal) {
        return *verdict.refusal;
    }
    if (verdict.address == row.address) {
        return written;
    }
    if (verdict.address == row.reading) {
        return read;
    }
    // For code the policy hands on what follows the scheme: "javascript:alert(1)" gives
    // "alert(1)", and the row's address ends with ":alert(1)". Anything else comes back in words,
    // so a failed cell shows what was handed on.
    return row.address.ends_with(":" + verdict.address) ? code : "hands on " + verdict.address;
}

// `pageAt` is the address of the page the uses start from. A mismatch does not stop the table, and
// its message gives the use as an index into `uses`.
void expectTable(const std::vector<Row>& rows, std::string_view pageAt) {
    for (const Row& row : rows) {
        for (std::size_t use = 0; use < uses.size(); ++use) {
            EXPECT_EQ(cellOf(AddressPolicy::judge(uses[use], row.address, pageAt), row), row.cells[use])
                << "use " << use << ", " << row.address;
        }
    }
}

// What the files may name: only web addresses and files of the application folder.
TEST(AddressPolicyTest, OnlyWebAddressesAndFilesOfTheApplicationFolderAreNamed) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    // A file address must lead below the folder: the folder itself counts as outside, and so does
    // "content/../secret". An empty host or "localhost" means this machine, "other.host" does not.
    // A web address needs "//" and a host, so "http:platform.test" is refused.
    const struct {
        const char* address;
        std::optional<std::string> refusal;
    } cases[] = {
        {"https://platform.test/cb.json?token=x", std::nullopt},
        {"HTTP://platform.test", std::nullopt},
        {"scenario/other.xml", std::nullopt},
        {"file:///opt/skerrowin/content/ex.json", std::nullopt},
        {"file://localhost/opt/skerrowin/content/a%20b.json", std::nullopt},
        {"https:///path", "no host in address"},
        {"http:platform.test", "no host in address"},
        {"javascript:alert(1)", "scheme \"javascript\" is not allowed"},
        {"ftp://platform.test/x", "scheme \"ftp\" is not allowed"},
        {"data:text/plain,x", "scheme \"data\" is not allowed"},
        {"file:///etc/passwd", "the file lies outside the application folder"},
        {"file:///opt/skerrowin/content/../secret", "the file lies outside the application folder"},
        {"file:///opt/skerrowin/content", "the file lies outside the application folder"},
        {"file://other.host/opt/skerrowin/content/x", "not a file of this machine"},
        {"../outside.xml", "parent folder in path"},
        {"/etc/passwd", "absolute path"},
        {"", "empty path"},
        {"a\\b", "backslash in path"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressPolicy::refusal(AddressUse::named, c.address), c.refusal) << c.address;
    }
    platform::Folders::setApplication({});
}

// The browser drops tabs and line breaks, reads "\\" as "/" and "%2e" as "." in a dot segment: every such
// spelling leads where the browser goes, and the browser is handed the address as it reads it.
TEST(AddressPolicyTest, AddressesAreReadAsTheBrowserReadsThem) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    constexpr const char* outside = "the file lies outside the application folder";
    // Traced examples: in ".\t./.\t./.\t./etc/hostname" the tabs drop out, and three ".." climb
    // from the content folder to the root, which ends at /etc/hostname. In
    // "a/../b.html?x=/../..#y" the ".." takes "a" away, but the dots in the query stay. In
    // "/a/./b/%2E%2E/c" the encoded dots take "b" away, which leaves "/a/c". A relative path is
    // not repaired like this: a tab or a line break in it is refused.
    const struct {
        std::string address;
        // What the policy hands on, left empty in the rows that are refused.
        std::string normalised;
        std::string refusal;
    } cases[] = {
        {"file:///opt/skerrowin/content/..\\..\\..\\etc\\hostname", "", outside},
        {"file:///opt/skerrowin/content/.\t./.\t./.\t./etc/hostname", "", outside},
        {"file:///opt/skerrowin/content/.\n./.\r./.\r\n./etc/hostname", "", outside},
        {"file:///opt/skerrowin/content/%2e%2e/%2E%2e/.%2e/etc/hostname", "", outside},
        {"file:///opt/skerrowin/content/%2e./%2E./etc", "", outside},
        // The browser's ".." take away "a%2Fb%2Fc" whole, and two more.
        {"file:///opt/skerrowin/content/a%2Fb%2Fc/../../../etc/passwd", "", outside},
        // A "%2F" the browser keeps would be a separator in the file's name.
        {"file:///opt/skerrowin/content/%2e%2e%2f%2e%2e%2fetc", "", "an encoded \"/\" or zero byte in a file address"},
        {"file:///opt/skerrowin/content/a%00", "", "an encoded \"/\" or zero byte in a file address"},
        {"file:///C:/../opt/skerrowin/content/x", "", "a drive letter in a file address"},
        {"file://c|/opt/skerrowin/content/x", "", "a drive letter in a file address"},
        {"file:/etc/passwd", "", outside},
        {"file:etc/passwd", "", outside},
        {"file:////etc/passwd", "", outside},
        {"file://127.0.0.1/opt/skerrowin/content/x", "", "not a file of this machine"},
        {"file:///opt/skerrowin/content/a\x01z", "", "a control character in the address"},
        {"fi\tle:///etc/passwd", "", "a control character in the address"},
        {" file:///opt/skerrowin/content/x", "", "scheme or drive in path"},
        {"..\\..\\etc\\hostname", "", "backslash in path"},
        {".\t./.\t./etc/hostname", "", "a control character in the address"},
        {"page.html?a=1\n", "", "a control character in the address"},
        {"https:///platform.test/x", "", "no host in address"},
        {"http://user@:80/x", "", "no host in address"},
        {"file:///opt/skerrowin/content/a/../b.html?x=/../..#y", "file:///opt/skerrowin/content/b.html?x=/../..#y", ""},
        {"file://LOCALHOST/opt/skerrowin/content/a%20b.json", "file:///opt/skerrowin/content/a%20b.json", ""},
        {"file:\\\\\\opt\\skerrowin\\content\\pages\\p.html", "file:///opt/skerrowin/content/pages/p.html", ""},
        {"file:/opt/skerrowin/content/pages/%2E/p.html/.\t", "file:///opt/skerrowin/content/pages/p.html/", ""},
        {"https://platform.test/a/./b/%2E%2E/c\n ", "https://platform.test/a/c", ""},
        {"http:\\\\platform.test\\a?b\\c", "http://platform.test/a?b\\c", ""},
        {"HTTP://platform.test", "http://platform.test/", ""},
        // A relative path is a file's name as written: ApplicationOrigin encodes every "%".
        {"%2e%2e/%2e%2e/etc/hostname", "%2e%2e/%2e%2e/etc/hostname", ""},
    };
    for (const auto& c : cases) {
        const auto verdict = AddressPolicy::judge(AddressUse::named, c.address);
        // The address of a refused verdict is not compared, so the policy may leave anything in
        // it.
        EXPECT_EQ(verdict.refusal ? "" : verdict.address, c.normalised) << c.address;
        EXPECT_EQ(verdict.refusal.value_or(""), c.refusal) << c.address;
    }
    platform::Folders::setApplication({});
}

// Every spelling the passes collected, against every use, from a web page.
TEST(AddressPolicyTest, EverySpellingAgainstEveryUse) {
    // How to read the columns: `named`, `page`, `navigation` and `trackerPage` agree in each row.
    // `request` differs from them by letting data, blob and about addresses pass. `asset`, `view`
    // and `followed` take a web address as written, even one without a host; the others hand on
    // its reading. `asset` still reads and confines file addresses, while `view` passes them as
    // written. `view` alone runs code, and it knows "about:blank" in lower case only.
    platform::Folders::setApplication("/opt/skerrowin/content");
    const std::string file = "file:///opt/skerrowin/content/pages/p.html";
    // Faults of a relative path. `asset` and `view` pass such a path as written; `followed`,
    // `window` and `systemBrowser` refuse it for not being a web address, whatever its parts are.
    const std::string parent = "parent folder in path";
    const std::string backslash = "backslash in path";
    const std::string otherHost = "not a file of this machine";
    // clang-format off
    const std::vector<Row> rows = {
        //                                                asset    named    page     view     navigation followed  request  window    systemBrowser trackerPage
        {"https://platform.test/a/./b/%2E%2E/c", "https://platform.test/a/c",
                                                          {written, read,    read,    written, read,     written,  read,    read,     read,    read}},
        {"HTTP://platform.test", "http://platform.test/", {written, read,    read,    written, read,     written,  read,    read,     read,    read}},
        {"http:\\\\platform.test\\a?b\\c", "http://platform.test/a?b\\c",
                                                          {written, read,    read,    written, read,     written,  read,    read,     read,    read}},
        {"https://platform.test/a\tb\n", "https://platform.test/ab",
                                                          {written, read,    read,    written, read,     written,  read,    read,     read,    read}},
        {"https:///platform.test/x", "",                  {written, noHost,  noHost,  written, noHost,   written,  noHost,  noHost,   noHost,  noHost}},
        {"file://localhost/opt/skerrowin/content/pages/p.html", file,
                                                          {read,    read,    read,    written, read,     notOpened, read,   notOpened, onlyWeb, read}},
        {"FILE:///opt/skerrowin/content/pages/p.html", file,
                                                          {read,    read,    read,    written, read,     notOpened, read,   notOpened, onlyWeb, read}},
        {"file:\\\\\\opt\\skerrowin\\content\\pages\\p.html", file,
                                                          {read,    read,    read,    written, read,     notOpened, read,   notOpened, onlyWeb, read}},
        {"file:///opt/skerrowin/content/..\\..\\etc\\hostname", "",
                                                          {outside, outside, outside, written, outside,  notOpened, outside, notOpened, onlyWeb, outside}},
        {"file:///opt/skerrowin/content/.\t./.\t./etc/hostname", "",
                                                          {outside, outside, outside, written, outside,  notOpened, outside, notOpened, onlyWeb, outside}},
        {"file:///opt/skerrowin/content/.\n./.\r\n./etc/hostname", "",
                                                          {outside, outside, outside, written, outside,  notOpened, outside, notOpened, onlyWeb, outside}},
        {"file:///opt/skerrowin/content/%2e%2e/%2E%2e/etc/hostname", "",
                                                          {outside, outside, outside, written, outside,  notOpened, outside, notOpened, onlyWeb, outside}},
        {"file://other.host/opt/skerrowin/content/x", "",
                                                          {otherHost, otherHost, otherHost, written, otherHost, notOpened, otherHost, notOpened, onlyWeb, otherHost}},
        // A scheme is read as written: a tab in it leaves a relative path, which the browser is never given.
        {"fi\tle:///etc/passwd", "",                      {written, control, control, written, control,  notOpened, control, notOpened, onlyWeb, control}},
        {"pages/p.html?a=1", "",                          {written, written, written, written, written,  notOpened, written, notOpened, onlyWeb, written}},
        // A relative path is a file's name as written.
        {"pages/%2e%2e/%2e%2e/etc", "",                   {written, written, written, written, written,  notOpened, written, notOpened, onlyWeb, written}},
        {"../outside.xml", "",                            {written, parent,  parent,  written, parent,   notOpened, parent,  notOpened, onlyWeb, parent}},
        {"..\\..\\etc\\hostname", "",                     {written, backslash, backslash, written, backslash, notOpened, backslash, notOpened, onlyWeb, backslash}},
        {"page.html\n", "",                               {written, control, control, written, control,  notOpened, control, notOpened, onlyWeb, control}},
        {"", "",                                          {written, "empty path", "empty path", written, "empty path", notOpened, "empty path", notOpened, onlyWeb, "empty path"}},
        {"javascript:alert(1)", "",                       {scheme("javascript"), scheme("javascript"), scheme("javascript"), code, scheme("javascript"), notOpened, scheme("javascript"), notOpened, onlyWeb, scheme("javascript")}},
        {"JavaScript:alert(1)", "",                       {scheme("javascript"), scheme("javascript"), scheme("javascript"), code, scheme("javascript"), notOpened, scheme("javascript"), notOpened, onlyWeb, scheme("javascript")}},
        {"data:text/html,<p>x</p>", "",                   {scheme("data"), scheme("data"), scheme("data"), notOpened, scheme("data"), notOpened, written, notOpened, onlyWeb, scheme("data")}},
        {"blob:https://platform.test/5", "",              {scheme("blob"), scheme("blob"), scheme("blob"), notOpened, scheme("blob"), notOpened, written, notOpened, onlyWeb, scheme("blob")}},
        {"about:blank", "",                               {scheme("about"), scheme("about"), scheme("about"), written, scheme("about"), notOpened, written, notOpened, onlyWeb, scheme("about")}},
        {"ABOUT:blank", "",                               {scheme("about"), scheme("about"), scheme("about"), notOpened, scheme("about"), notOpened, written, notOpened, onlyWeb, scheme("about")}},
        {"ftp://platform.test/x", "",                     {scheme("ftp"), scheme("ftp"), scheme("ftp"), notOpened, scheme("ftp"), notOpened, scheme("ftp"), notOpened, onlyWeb, scheme("ftp")}},
    };
    // clang-format on
    expectTable(rows, "https://platform.test/page.html");
    platform::Folders::setApplication({});
}

// A page that is itself a file may lead to files: the two uses that depend on where the page is.
TEST(AddressPolicyTest, AFilePageMayLeadToFiles) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    const std::string file = "file:///opt/skerrowin/content/pages/p.html";
    // With a file as the page, `followed` and `window` no longer refuse file addresses; from the
    // web page of the table above they did.
    const std::string pageAt = "file:///opt/skerrowin/content/index.html";
    const struct {
        std::string address;
        std::string reading;
        // A file address is handed on unchanged, without the folder check. A relative path is not
        // opened, though the page is a file.
        std::string followed;
        // Here the file address is read as the browser reads it and must lie below the folder, so
        // the one that climbs to /etc/hostname is refused.
        std::string window;
    } cases[] = {
        {"file://localhost/opt/skerrowin/content/pages/p.html", file, written, read},
        {"FILE:///opt/skerrowin/content/pages/./p.html", file, written, read},
        {"file:///opt/skerrowin/content/%2e%2e/%2E%2e/etc/hostname", "", written, outside},
        {"https://platform.test/", "", written, written},
        {"pages/p.html", "", notOpened, notOpened},
    };
    for (const auto& c : cases) {
        // The cells stay empty because only two uses are judged; cellOf needs no more than the
        // address and its reading.
        const Row row{c.address, c.reading, {}};
        EXPECT_EQ(cellOf(AddressPolicy::judge(AddressUse::followed, c.address, pageAt), row), c.followed) << c.address;
        EXPECT_EQ(cellOf(AddressPolicy::judge(AddressUse::window, c.address, pageAt), row), c.window) << c.address;
    }
    platform::Folders::setApplication({});
}

// The application's origin is the application folder: every use reads its addresses as the browser does, down to a
// relative path confined as any from outside (but the system's browser, which has none of its files); whatever
// spelling climbs out of the folder, or is not the origin itself, is refused.
TEST(AddressPolicyTest, TheApplicationsOriginIsTheApplicationFolder) {
    testsupport::TempHome home;
    const auto folder = home.home() / "content";
    std::filesystem::create_directories(folder / "pages");
    // The link leads from inside the folder to its parent. "out/secret.txt" has no dot segment, so
    // only following the link shows that it leaves the folder.
    std::filesystem::create_directory_symlink(home.home(), folder / "out");
    platform::Folders::setApplication(folder);
    // The spellings below come down to this address. In "/a/%2e%2e/%2E%2E/.%2e/../pages/p.html"
    // the first dot segment takes "a" away, and the other three find nothing left and stay at the
    // root.
    const std::string page = "https://application.invalid/pages/p.html";
    const std::string shown = "the application's files are shown in a web view only";
    // The host matches in either case, but http, a port, a user name or a dot after the host is
    // refused. Such an address is not passed on as one of the web.
    const std::string onlyHttps = "the application's files are served at https://application.invalid/ only";
    // "%2f" is refused and not decoded, since it would turn a part of a name into a separator.
    // "%5c" falls under the rule for backslashes instead.
    const std::string encoded = "an encoded \"/\" or zero byte in the path";
    // Fills a row in which the uses agree. The ninth cell is `systemBrowser`, which answers
    // `shown` even where the others refuse the address for its spelling.
    const auto all = [&](const std::string& cell) {
        return std::array<std::string, uses.size()>{cell, cell, cell, cell, cell, cell, cell, cell, shown, cell};
    };
    const std::vector<Row> rows = {
        {page, page, all(written)},
        {"HTTPS://Application.INVALID/pages/./x/../p.html?a=1#b", page + "?a=1#b", all(read)},
        // Dot segments, spelt any way, stop at the origin's root.
        {"https://application.invalid/a/%2e%2e/%2E%2E/.%2e/../pages/p.html", page, all(read)},
        {"https:\\\\application.invalid\\pages\\p.html", page, all(read)},
        {"https://application.invalid/pages/p.html\t\n", page, all(read)},
        {"https://application.invalid/out/secret.txt", "", all("leads out of its folder")},
        {"https://application.invalid/pages%2f..%2f..%2fsecret.txt", "", all(encoded)},
        {"https://application.invalid/pages/a%00", "", all(encoded)},
        {"https://application.invalid/pages%5c..%5c..%5csecret.txt", "", all("backslash in path")},
        {"https://application.invalid/", "", all("empty path")},
        {"http://application.invalid/pages/p.html", "", all(onlyHttps)},
        {"https://application.invalid:8443/pages/p.html", "", all(onlyHttps)},
        {"https://user@application.invalid/pages/p.html", "", all(onlyHttps)},
        {"https://application.invalid./pages/p.html", "", all(onlyHttps)},
    };
    expectTable(rows, page);
    // The file is the path below the application folder, without the query.
    EXPECT_EQ(AddressPolicy::judge(AddressUse::request, page + "?x").file, std::filesystem::path("pages/p.html"));
    // A page of the origin is no file: it leads to no file of this machine.
    const std::string file = "file://" + (folder / "pages/p.html").string();
    // The page shares its folder with the file, yet this is refused as from a web page; only a
    // page with a file address may lead to files.
    EXPECT_EQ(AddressPolicy::judge(AddressUse::followed, file, page).refusal, notOpened);
    EXPECT_EQ(AddressPolicy::judge(AddressUse::window, file, page).refusal, notOpened);
    platform::Folders::setApplication({});
}

// An asset's file address gives the file's path below the application folder, which the loader reads.
TEST(AddressPolicyTest, AnAssetsFileAddressNamesItsFileBelowTheFolder) {
    testsupport::TempHome home;
    const auto folder = home.home() / "content";
    std::filesystem::create_directories(folder / "pages");
    // Points at the parent of the folder, so "out/secret.html" looks inside by its text and lies
    // outside once the link is followed.
    std::filesystem::create_directory_symlink(home.home(), folder / "out");
    platform::Folders::setApplication(folder);
    // The folder in front and the query behind are both cut off, which leaves "pages/p.html". The
    // test creates no such file, so a file need not exist to be judged.
    const auto inside = AddressPolicy::judge(AddressUse::asset, "file://" + (folder / "pages/p.html?x=1").string());
    EXPECT_EQ(inside.refusal, std::nullopt);
    EXPECT_EQ(inside.file, std::filesystem::path("pages/p.html"));
    // The browser follows links: a file reached through one out of the folder is outside it.
    EXPECT_EQ(AddressPolicy::refusal(AddressUse::asset, "file://" + (folder / "out/secret.html").string()), outside);
    platform::Folders::setApplication({});
}

} // namespace
