/*
 * Checks how the machine is described to the game: its language from locale variables, its model
 * from a firmware file, and its platform and system names. Each source has a fallback, English for
 * the language and "Linux PC" for the model, so a caller gets usable text even when the source is
 * missing or empty.
 */
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include "platform/storage/ScopedEnvironment.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

using testing::ScopedEnvironment;

TEST(DeviceInfo, LanguageNamesFromLocales) {
    // Region, codeset and modifier are ignored and so is the case of the language code:
    // "pt_BR.UTF-8@euro" is looked up as "pt". Unknown codes fall to English.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"},  {"fr_CA", "French"}, {"pt_BR.UTF-8@euro", "Portuguese"},
        {"nb_NO", "Norwegian"},     {"ES", "Spanish"},   {"ja_JP.eucJP", "Japanese"},
        {"en_GB.UTF-8", "English"}, {"C", "English"},    {"C.UTF-8", "English"},
        {"POSIX", "English"},       {"", "English"},     {"xx_YY", "English"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(DeviceInfo::LanguageName(locale), name) << locale;
}

TEST(DeviceInfo, SystemLanguageTakesTheCLibrarysOrder) {
    struct Case {
        // No value means the variable is unset, which differs from one set to an empty string.
        std::optional<std::string> all, messages, lang;
        const char* expected;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE", "it_IT", "French"},
        {std::nullopt, "de_DE", "it_IT", "German"},
        {"", "", "it_IT", "Italian"},  // an empty variable counts as unset
        {std::nullopt, std::nullopt, std::nullopt, "English"},
    };
    for (const auto& [all, messages, lang, expected] : cases) {
        ScopedEnvironment environment;
        // All three are set on every row, so the locale of the machine running the test cannot
        // decide the result.
        environment.Set("LC_ALL", all);
        environment.Set("LC_MESSAGES", messages);
        environment.Set("LANG", lang);
        EXPECT_EQ(DeviceInfo::SystemLanguage(), expected);
    }
}

TEST(DeviceInfo, ModelComesFromFirmwareUnlessItSaysNothing) {
    testing::TemporaryFolder folder;
    const auto file = folder / "product_name";
    testing::WriteRaw(file, "  ThinkCentre M720q \n");
    EXPECT_EQ(DeviceInfo::ModelFromFile(file), "ThinkCentre M720q");
    // Blank text and the placeholders some makers leave in the firmware are treated like a missing
    // file.
    for (const char* unhelpful : {"", "\n", "To Be Filled By O.E.M.\n", "System Product Name\n"}) {
        testing::WriteRaw(file, unhelpful);
        EXPECT_EQ(DeviceInfo::ModelFromFile(file), "Linux PC") << unhelpful;
    }
    EXPECT_EQ(DeviceInfo::ModelFromFile(folder / "absent"), "Linux PC");
    // The real model depends on the machine, so only its presence can be checked.
    EXPECT_FALSE(DeviceInfo::Model().empty());
}

TEST(DeviceInfo, PlatformAndSystemDescribeThisMachine) {
    EXPECT_EQ(DeviceInfo::PlatformName(), "Linux");
    EXPECT_TRUE(DeviceInfo::OperatingSystem().starts_with("Linux ")) << DeviceInfo::OperatingSystem();
    EXPECT_FALSE(DeviceInfo::IsHandheld());
}

}  // namespace
}  // namespace platform
