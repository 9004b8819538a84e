#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassTranslation.h"

namespace engine {
class Object;
}

// The culture of a locale key: "ru" is Russian as spoken in Russia, "en" English as
// spoken in the United States; other keys name their own culture.
struct Culture {
    std::string Name;
    bool operator==(const Culture&) const = default;

    static Culture FromLocale(const std::string& locale);
};

// The selected translation of the world configuration: texts by localization key, the
// locale remembered on the device, and the server's descriptions assembled for the
// player. Missing keys and malformed texts never fail the caller: they show the key or
// the raw text and log why. Main thread only.
class LocalizationService : public engine::Singleton<LocalizationService> {
public:
    static constexpr const char* LOCALE_KEY = "LOCALE_KEY";
    static constexpr const char* MISSING_KEY_WARNING = "Can't find localization key: {0}";
    static constexpr const char* NO_TRANSLATION_WARNING = "Not set Translation";
    static constexpr const char* FORMAT_ERROR = "{0} => {1}  / Array size:{2}\n{3}";

    // The device's system language as the platform names it ("Russian", "English", ...);
    // the device-information layer sets it at start.
    static void SetSystemLanguage(std::string language);
    static const std::string& SystemLanguage();

    std::string Locale() const;
    const ::Culture& Culture() const { return _culture; }
    const std::optional<SubclassTranslation>& Translation() const { return _translation; }

    void SetTranslation(const SubclassTranslation& translation);
    bool TryGetValue(const std::string& key, std::string& value,
                     const engine::Object* objectDebug = nullptr) const;
    std::string GetValue(const std::string& key) const;

    std::string GetDescription(const SubclassDescription& description) const;
    std::string GetDescriptionConcatWithSpace(const SubclassDescription& description) const;
    std::string GetDescriptions(const std::vector<SubclassDescription>& descriptions) const;
    std::string GetDescriptionsConcatWithSpace(const std::vector<SubclassDescription>& descriptions) const;

private:
    friend class engine::Singleton<LocalizationService>;
    LocalizationService() = default;

    std::optional<SubclassTranslation> _translation;
    ::Culture _culture = ::Culture::FromLocale("en");
};
