// The desktop services registry: the Qt services unless a test program installed its own.
#include "platform/qt/qtservices.h"

namespace {
DesktopServices* g_services = nullptr;
} // namespace

DesktopServices& Services()
{
    if (!g_services) {
        static QtDesktopServices qt;
        g_services = &qt;
    }
    return *g_services;
}

DesktopServices* SetServices(DesktopServices* services)
{
    DesktopServices* previous = g_services;
    g_services = services;
    return previous;
}
