#include "core/text/LocalizationService.h"

#include <algorithm>
#include <cctype>

#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"

namespace {

std::string& SystemLanguageSlot() {
    static std::string language = "English";
    return language;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

Culture Culture::FromLocale(const std::string& locale) {
    if (locale == "ru") return {"ru-RU"};
    if (locale == "en") return {"en-US"};
    return {locale};
}

void LocalizationService::SetSystemLanguage(std::string language) {
    SystemLanguageSlot() = std::move(language);
}

const std::string& LocalizationService::SystemLanguage() {
    return SystemLanguageSlot();
}

std::string LocalizationService::Locale() const {
    const std::string fallback = SystemLanguage() == "Russian" ? "ru" : "en";
    return DataStorageService::Instance().Get<std::string>(LOCALE_KEY, fallback, true);
}

void LocalizationService::SetTranslation(const SubclassTranslation& translation) {
    _translation = translation;
    DataStorageService::Instance().Set<std::string>(LOCALE_KEY, translation.Key, true);
    _culture = ::Culture::FromLocale(translation.Key);
}

bool LocalizationService::TryGetValue(const std::string& key, std::string& value,
                                      const engine::Object* /*objectDebug*/) const {
    if (!_translation) {
        engine::Debug::LogWarning(NO_TRANSLATION_WARNING);
        value = key;
        return false;
    }
    const auto found = _translation->LanguageValues.find(Lower(key));
    if (found != _translation->LanguageValues.end()) {
        value = found->second;
        return true;
    }
    engine::Debug::LogWarning(CompositeFormat::Format(MISSING_KEY_WARNING, {key}));
    value = key;
    return false;
}

std::string LocalizationService::GetValue(const std::string& key) const {
    if (key.empty()) return std::string();
    std::string value;
    TryGetValue(key, value, nullptr);
    return value;
}

std::string LocalizationService::GetDescription(const SubclassDescription& description) const {
    std::string text;
    text.reserve(128);
    for (std::size_t i = 0; i < description.Key.size(); ++i) {
        const std::string localized = GetValue(description.Key[i]);
        static const std::vector<DescriptionParam> none;
        const std::vector<DescriptionParam>& params =
            i < description.Params.size() ? description.Params[i] : none;
        try {
            text += CompositeFormat::Format(localized, params);
        } catch (const std::exception& error) {
            engine::Debug::LogError(CompositeFormat::Format(
                FORMAT_ERROR, {description.Key[i], localized, static_cast<std::int64_t>(params.size()),
                               std::string(error.what())}));
            text += localized;
        }
    }
    return text;
}

std::string LocalizationService::GetDescriptionConcatWithSpace(const SubclassDescription& description) const {
    return GetDescription(description);
}

std::string LocalizationService::GetDescriptions(const std::vector<SubclassDescription>& descriptions) const {
    std::string text;
    text.reserve(256);
    for (const auto& description : descriptions) text += GetDescription(description);
    return text;
}

std::string LocalizationService::GetDescriptionsConcatWithSpace(
    const std::vector<SubclassDescription>& descriptions) const {
    return GetDescriptions(descriptions);
}
