#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::web {
class Browser;
struct DevToolsMessage;
class MessageBudget;
class PageRequests;
class PageSizing;
class RefusalLog;
} // namespace platform::web
