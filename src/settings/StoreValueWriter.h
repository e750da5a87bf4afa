#pragma once

#include <QColor>
#include <QString>

#include "platform/Registry.h"
#include "settings/SettingsCodec.h"

struct KivroSettings;
struct SettingDefinition;

// Writes values into the open key in the store's encodings and remembers whether every write
// landed.
class StoreValueWriter
{
public:
    explicit StoreValueWriter(Registry& registry) : registry_(registry) {}

    void put(const QString& name, const QString& value) { ok_ = registry_.writeString(name, value) && ok_; }
    void put(const char* name, const QString& value) { put(QString::fromLatin1(name), value); }
    void put(const char* name, const char* value) { put(name, QString::fromLatin1(value)); }
    void put(const char* name, bool value) { put(name, SettingsCodec::boolText(value)); }
    void put(const char* name, int value) { put(name, SettingsCodec::intText(value)); }
    template <typename E>
    requires std::is_enum_v<E>
    void put(const char* name, E value) { put(name, SettingsCodec::codeText(value)); }
    void put(const char* name, const QColor& value) { put(name, SettingsCodec::colourText(value)); }
    // One setting of the table, by its rules.
    void put(const SettingDefinition& setting, const KivroSettings& settings, const QString& programPath);
    bool ok() const { return ok_; }

private:
    Registry& registry_;
    bool ok_ = true;
};
