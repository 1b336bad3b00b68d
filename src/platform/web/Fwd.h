#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::web {
class Browser;
class BrowserStart;
class DisplayConnection;
class DisplayWatch;
struct DevToolsMessage;
class MessageBudget;
class OriginServer;
class PageRequests;
class PageSizing;
class PageWindow;
class PrivateDisplay;
class RefusalLog;
} // namespace platform::web
