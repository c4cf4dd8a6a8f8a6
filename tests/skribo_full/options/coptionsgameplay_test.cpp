/*
 * Checks the gameplay options record: its defaults and its XML form of 45 child elements in a
 * fixed order. It also covers reading that form back with ReloadGameplayOptions and the eleven
 * console variables from MakeGameplayVariables. Those variables write into and show the record's
 * own fields.
 */
#include "skribo_full/options/coptionsgameplay.h"

#include "skribo_full/world/ccamera.h"
#include "tulk/console/cconsole.h"
#include "tulk/console/cscriptvariable.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(OptionsGameplay, PinWidthsAre32PixelsInWorldUnits)
{
    const COptionsGameplay options;
    EXPECT_EQ(options.userPinMaxWidths, tulk::CVector2(1.0f, 1.0f));
    const tulk::CVector2& scale = GetCamera().GetScale();
    // Pin widths are one world unit, and the camera's default x scale makes one unit 32 pixels, so
    // 1 times 32 gives 32.
    EXPECT_FLOAT_EQ(options.userPinMaxWidths.x * scale.x, 32.0f);
    // The thinning tolerances the mouse path depends on.
    EXPECT_EQ(options.highDetailPixelPlot, 3.0f);
    EXPECT_EQ(options.lowDetailPixelChange, 4.5f);
}

TEST(OptionsGameplay, WritesAll45KeysInTheirFileOrder)
{
    COptionsGameplay options;
    const tulk::CXmlNodePtr element = tulk::XmlWriteNode(options, "GameplayOptions");
    ASSERT_EQ(element->GetChildCount(), 45u);
    struct Key
    {
        size_t position;
        const char* name;
        const char* text;
    };
    const Key keys[] = {
        {1, "screenWidth", "1024"},
        {4, "userPinsCanBeAttachedToTheBall", "0"},
        {8, "wallPinInGameRadius", "0.25"},
        {11, "touchpadDoubleClickTime", "750"},
        {19, "showMapAfterLevelFinish", "1"},
        {20, "showOnlySinglePointWallpins", "1"},
        {28, "gameResetThingsIfLevelFinished", "0"},
        {41, "ballClickTimeout", "2500"},
        {45, "mainMenuStopMotion", "0"},
    };
    for (const Key& key : keys)
    {
        // Positions in the table count from 1, while GetChildAt counts from 0.
        const tulk::CXmlNode* child = element->GetChildAt(key.position - 1);
        EXPECT_EQ(child->GetName(), key.name);
        EXPECT_EQ(child->GetText(), key.text) << key.name;
    }
    // Index 29 is the 30th key, ropeExtents, which is stored as x and y attributes instead of
    // text. Its 0.2 is written in shortest form.
    const tulk::CXmlNode* extents = element->GetChildAt(29);
    EXPECT_EQ(extents->GetName(), "ropeExtents");
    EXPECT_EQ(extents->GetAttribute("x")->ToString(), "1");
    EXPECT_EQ(extents->GetAttribute("y")->ToString(), "0.2");
}

TEST(OptionsGameplay, ReadsWhatItWroteAndKeepsMissingOrBrokenKeys)
{
    COptionsGameplay changed;
    changed.ropeInUse = false;
    changed.ballClickTimeout = 1200;
    changed.highDetailPixelPlot = 5.5f;
    changed.ropeExtents = tulk::CVector2(2.0f, 0.25f);
    const tulk::CXmlNodePtr element = tulk::XmlWriteNode(changed, "GameplayOptions");
    COptionsGameplay read;
    // Round trip: the values written from changed are read into a fresh record.
    ReloadGameplayOptions(element.get(), read);
    EXPECT_FALSE(read.ropeInUse);
    EXPECT_EQ(read.ballClickTimeout, 1200u);
    EXPECT_EQ(read.highDetailPixelPlot, 5.5f);
    EXPECT_EQ(read.ropeExtents, tulk::CVector2(2.0f, 0.25f));

    // ballClickTimeout holds text that is no number, so its default 2500 stays. Keys absent from
    // the element, such as ropeInUse, keep their defaults.
    const tulk::CXmlNodePtr partial = tulk::ReadXmlString(
        "<G><ballClickTimeout>abc</ballClickTimeout><mouseOnlyMenu>0</mouseOnlyMenu></G>");
    COptionsGameplay defaults;
    ReloadGameplayOptions(partial.get(), defaults);
    EXPECT_EQ(defaults.ballClickTimeout, 2500u);
    EXPECT_EQ(defaults.mouseOnlyMenu, 0);
    EXPECT_TRUE(defaults.ropeInUse);

    // A null element changes nothing, so mouseOnlyMenu stays at the 0 read before.
    ReloadGameplayOptions(nullptr, defaults);
    EXPECT_EQ(defaults.mouseOnlyMenu, 0);
}

TEST(OptionsGameplay, ElevenKeysAreConsoleVariablesBoundByReference)
{
    COptionsGameplay options;
    tulk::CConsole console;
    const char* keys[] = {"mouseOnlyMenu",       "touchpadControlsInUse",          "touchpadDoubleClickTime",
                          "ballClickForceInUse", "ballClickForceAngular",          "ballClickTimeout",
                          "customCursorsInUse",  "userPinsCanBeAttachedToTheBall", "rocketImpactThreshold",
                          "ropeInUse",           "ropeUserPinExtraRadius"};
    // Variables come back in the order of keys, each name carrying the 'gameplay_' prefix.
    std::vector<std::unique_ptr<tulk::CScriptVariable>> variables = MakeGameplayVariables(options);
    ASSERT_EQ(variables.size(), std::size(keys));
    for (size_t index = 0; index < variables.size(); ++index)
    {
        EXPECT_EQ(variables[index]->GetName(), std::string("gameplay_") + keys[index]);
        const std::string name = variables[index]->GetName();
        // The name is copied first because the pointer is moved into the console in the same call.
        console.AddVariable(name, std::move(variables[index]));
    }

    EXPECT_EQ(console.GetVariableText("gameplay_ballClickTimeout"), "2500");
    // Both a console statement and a direct FromString write into options. A later write to a
    // field shows up in the variable's text.
    console.RunStatement("gameplay_ballClickTimeout = 1200");
    console.FindVariable("gameplay_ropeInUse")->FromString("0");
    EXPECT_EQ(options.ballClickTimeout, 1200u);
    EXPECT_FALSE(options.ropeInUse);
    options.rocketImpactThreshold = 7.5f;
    EXPECT_EQ(console.GetVariableText("gameplay_rocketImpactThreshold"), "7.5");
}
} // namespace
