#include "platform/net/Fetch.h"

#include "platform/filesystem/File.h"
#include "platform/web/Browser.h"
