#pragma once

#include <string_view>

namespace platform::web {

// The navigations a page starts itself (links, forms sent with GET, location changes) are held back in its top
// document and reported through a binding, so that the view can let them go ahead or not. Same-document changes
// (fragments, the history API), going back or forward, downloads and forms sent with POST (which could not be
// sent again) pass. A page asking for one address again and again is heard only as often as an honest page asks:
// the rest are dropped, and the page is told of once, by an empty address.
class PageNavigation {
public:
    PageNavigation() = delete;

    // The binding through which the script reports the navigations it holds back, and the repeats it dropped.
    static constexpr std::string_view binding = "__quorventNavigate";
    // Runs at the start of every document of the page, and takes the binding away from the page's reach in each:
    // a page calling it would only flood the browser's pipe.
    static std::string_view script();
};

} // namespace platform::web
