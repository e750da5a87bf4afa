/*
 * Writes one table row into the open key in the store's encoding, by the row's rules; failures
 * collect in the writer's flag.
 */
#include "StoreValueWriter.h"

#include "model/SettingsTable.h"
#include "settings/SettingsStore.h"

void StoreValueWriter::put(const SettingDefinition& setting, const KivroSettings& s,
                           const QString& programPath)
{
    const char* name = setting.name;
    // This rule writes the running build's version whatever the field holds.
    if (setting.rules.testFlag(SettingRule::WritesProgramVersion))
        return put(name, SettingsStore::versionText());
    std::visit(
        Overloaded{[&](const FontStyleFields& f) {
                       put(name, SettingsCodec::fontStyleText({s.*f.bold, s.*f.italic, s.*f.underline}));
                   },
                   [&](ProgramValue v) { put(name, v == ProgramValue::ProgramPath ? programPath : "0"); },
                   [&](const auto& f) {
                       const auto& value = f.in(s);
                       if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                           // An empty string under EmptyWritesDefault stores the row's default
                           // instead.
                           if (setting.rules.testFlag(SettingRule::EmptyWritesDefault) && value.isEmpty())
                               return put(name, f.def);
                       }
                       put(name, value);
                   }},
        setting.field);
}
