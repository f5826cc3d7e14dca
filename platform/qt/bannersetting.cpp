// GIO's headers name struct fields `signals`: no Qt header may come before them here.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <cstdlib>
#include <cstring>

#include "platform/qt/bannersetting.h"

namespace presence {

namespace {
constexpr const char* kSchema = "org.gnome.desktop.notifications";
constexpr const char* kKey = "show-banners";

// GNOME Shell is the one that heeds the setting; elsewhere it says nothing of the user, and
// reading it would cost a settings connection for nothing.
bool OnGnome()
{
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktops)
        return false;
    gchar** names = g_strsplit(desktops, ":", -1);
    bool gnome = false;
    for (gchar** name = names; *name; ++name)
        gnome = gnome || g_ascii_strcasecmp(*name, "GNOME") == 0;
    g_strfreev(names);
    return gnome;
}

} // namespace

BannerSetting::BannerSetting(std::function<void()> changed) : m_changed(std::move(changed))
{
    if (!OnGnome())
        return;
    // Looked up first: GIO aborts the program for a schema that is not installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (!schema)
        return;
    // Without a real settings store GIO keeps its defaults in memory: they say nothing of the user.
    GSettingsBackend* backend = g_settings_backend_get_default();
    const bool stored = backend && std::strcmp(G_OBJECT_TYPE_NAME(backend), "GMemorySettingsBackend") != 0;
    if (backend)
        g_object_unref(backend);
    if (stored && g_settings_schema_has_key(schema, kKey)) {
        m_settings = g_settings_new_full(schema, nullptr, nullptr);
        m_handler = g_signal_connect(m_settings, "changed::show-banners", G_CALLBACK(&BannerSetting::OnChanged), this);
        // GSettings tells of a change only to a key read since the handler was connected.
        g_settings_get_boolean(m_settings, kKey);
    }
    g_settings_schema_unref(schema);
}

BannerSetting::~BannerSetting()
{
    if (!m_settings)
        return;
    g_signal_handler_disconnect(m_settings, m_handler);
    g_object_unref(m_settings);
}

std::optional<bool> BannerSetting::ShowBanners() const
{
    if (!m_settings)
        return std::nullopt;
    return g_settings_get_boolean(m_settings, kKey) != FALSE;
}

void BannerSetting::OnChanged(_GSettings*, char*, void* self)
{
    auto* setting = static_cast<BannerSetting*>(self);
    if (setting->m_changed)
        setting->m_changed();
}

} // namespace presence
