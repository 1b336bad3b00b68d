// Reads the input as the fields of a dialog a page opens, as the browser sends them (Page.javascriptDialogOpening's
// params): the dialog read keeps its texts within PageDialogs::maxTextCharacters, and a page shown gets it to show
// and waits for its answer, one not shown has it answered at once, whatever the fields hold.
#include "platform/ecma/Utf8.h"
#include "platform/web/DevToolsMessage.h"
#include "platform/web/PageDialogs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::web::DevToolsMessage;
using platform::web::PageDialogs;
using platform::web::WebViewClient;

class Client : public WebViewClient {
public:
    void pageShown() override {}
    void pageLoaded() override {}
    void locationChanged(const std::string&) override {}
    void locationChanging(const std::string&) override {}
    void failed(const std::string&, int32_t) override {}
    void dialogOpened(const Dialog&) override { ++opened; }
    void dialogClosed() override {}

    int opened = 0;
};

bool withinBound(const std::string& text) {
    return platform::ecma::firstCharacters(text, PageDialogs::maxTextCharacters).size() == text.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string params(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto message =
        DevToolsMessage::read(R"({"method":"Page.javascriptDialogOpening","params":)" + params + "}", reason);
    if (!message) {
        return 0;
    }
    std::vector<std::string> faults;
    const auto dialog = PageDialogs::read(message->params, faults);
    if (!withinBound(dialog.message) || !withinBound(dialog.defaultText)) {
        __builtin_trap();
    }
    // The page as the view names it: the browser's address, else the view's own.
    const std::string url = DevToolsMessage::textOf(message->params, "url");
    const std::string page = url.empty() ? "https://application.invalid/page.html" : url;
    Client client;
    int replies = 0;
    PageDialogs dialogs(client, [&replies](bool, const std::string&) { ++replies; });
    for (const bool shown : {true, false}) {
        dialogs.open(message->params, shown, page);
        dialogs.answer(true, "");
    }
    if (client.opened != 1 || replies != 2) {
        __builtin_trap();
    }
    return 0;
}
