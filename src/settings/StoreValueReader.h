#pragma once

#include <algorithm>
#include <optional>

#include <QColor>
#include <QString>

#include "platform/Registry.h"
#include "settings/SettingsCodec.h"

struct KivroSettings;
struct SettingDefinition;

// Reads values of the open key into fields that already hold their defaults; a value that is
// missing or does not read leaves its field alone.
class StoreValueReader
{
public:
    explicit StoreValueReader(const Registry& registry) : registry_(registry) {}

    QString text(const char* name) const { return registry_.readString(QLatin1String(name)); }
    void get(const char* name, bool& field) const { field = SettingsCodec::readBool(text(name), field); }
    void get(const char* name, int& field) const { field = SettingsCodec::readInt(text(name), field); }
    void get(const char* name, QColor& field) const
    {
        field = SettingsCodec::parseColour(text(name)).value_or(field);
    }
    void get(const char* name, QString& field) const
    {
        const QString t = text(name);
        if (!t.isEmpty()) field = t;
    }
    // One setting of the table, by its rules; false when its text does not read, and the field
    // keeps what it had. A text always reads: an empty one keeps what the field had.
    bool read(const SettingDefinition& setting, KivroSettings& settings) const;
    // An integer pulled into lo..hi; the default, as it is, when the value does not read.
    int bounded(const char* name, int def, int lo, int hi) const
    {
        const std::optional<int> v = SettingsCodec::parseInt(text(name));
        return v ? std::clamp(*v, lo, std::max(lo, hi)) : def;
    }

private:
    const Registry& registry_;
};
