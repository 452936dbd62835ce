#ifndef _WIN32

#include <gio/gio.h>

#include <QString>

#include "kavo/platform/DesktopContrast.h"

namespace kavo::platform {

namespace {

// The installed schema of that id with that key, or null: GSettings aborts the program when
// asked for a schema or a key the system does not have, so both are looked up first.
GSettingsSchema* InstalledSchema(const char* id, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return nullptr;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (schema != nullptr && !g_settings_schema_has_key(schema, key)) {
        g_settings_schema_unref(schema);
        return nullptr;
    }
    return schema;
}

// One GNOME setting read in this process, through whichever settings back end the desktop
// uses (dconf on GNOME); nullptr when the schema or key is missing or the value has another
// type.
GVariant* GnomeSetting(const char* id, const char* key, const GVariantType* type) {
    GSettingsSchema* schema = InstalledSchema(id, key);
    if (schema == nullptr) {
        return nullptr;
    }
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    GVariant* value = g_settings_get_value(settings, key);
    g_object_unref(settings);
    if (value != nullptr && !g_variant_is_of_type(value, type)) {
        g_variant_unref(value);
        return nullptr;
    }
    return value;
}

}  // namespace

bool DesktopWantsHighContrast(const QProcessEnvironment& environment) {
    if (environment.contains(QStringLiteral("GTK_THEME"))) {
        return NamesHighContrastTheme(environment.value(QStringLiteral("GTK_THEME")));
    }
    if (GVariant* on = GnomeSetting("org.gnome.desktop.a11y.interface", "high-contrast",
                                    G_VARIANT_TYPE_BOOLEAN)) {
        const bool high = g_variant_get_boolean(on) != FALSE;
        g_variant_unref(on);
        if (high) {
            return true;
        }
    }
    GVariant* theme =
        GnomeSetting("org.gnome.desktop.interface", "gtk-theme", G_VARIANT_TYPE_STRING);
    if (theme == nullptr) {
        return false;
    }
    const QString name = QString::fromUtf8(g_variant_get_string(theme, nullptr));
    g_variant_unref(theme);
    return NamesHighContrastTheme(name);
}

}  // namespace kavo::platform

#endif
