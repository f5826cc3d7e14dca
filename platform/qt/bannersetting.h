// GNOME's "show banners" setting, read where GNOME keeps it (GSettings) and followed as it
// changes. A desktop without the setting's schema says nothing.
#pragma once

#include <functional>
#include <optional>

struct _GSettings;

namespace presence {

class BannerSetting {
public:
    // `changed` runs when the setting changes, from the program's event loop.
    explicit BannerSetting(std::function<void()> changed);
    ~BannerSetting();
    BannerSetting(const BannerSetting&) = delete;
    BannerSetting& operator=(const BannerSetting&) = delete;

    // Whether banners show; nothing where the setting is not there.
    std::optional<bool> ShowBanners() const;

private:
    static void OnChanged(_GSettings*, char*, void* self);

    std::function<void()> m_changed;
    _GSettings* m_settings = nullptr;
    unsigned long m_handler = 0;
};

} // namespace presence
