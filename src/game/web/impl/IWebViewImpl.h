#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace web::impl {

// The platform's side of a full-screen page of the game: shows an address, calls functions of the page,
// and tells its owner when the page closes itself, calls a keyword, or cannot be shown.
class IWebViewImpl {
public:
    // A page function's argument: a text, or a number.
    using Argument = std::variant<std::string, double>;
    // The data the page closed with; none when it gave none.
    using CloseFunction = std::function<void(const std::optional<std::string>& data)>;
    // The data sent with the keyword; none when it came alone.
    using KeywordFunction = std::function<void(const std::optional<std::string>& data)>;
    // By keyword in lower case. Shared with the owner, who may change it at any time: it is read at every
    // navigation of the page.
    using KeywordMap = std::map<std::string, KeywordFunction, std::less<>>;
    // Why the page could not be shown or was lost.
    using FailFunction = std::function<void(const std::string& reason)>;

    virtual ~IWebViewImpl() = default;

    virtual void showURL(const std::string& url) = 0;
    virtual void sendData(std::string_view function, const std::vector<Argument>& arguments) = 0;
    virtual void initCallbacks(CloseFunction close, std::shared_ptr<const KeywordMap> keywords,
                               FailFunction failed) = 0;
    // Ends the page; nothing more comes from it.
    virtual void dispose() = 0;
};

} // namespace web::impl
