#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace platform {
class Texture;
}

/// The racing package's on-screen gauge display. Only its speed unit is used here:
/// the gauges themselves are not drawn in this game.
class KALDCarGUI {
public:
    enum class DigitalOdometerType : std::int32_t { KPH = 0, MPH = 1 };
};

/// Where and how the racing package's gauges sit on screen: a gear readout, a digital
/// speed readout, needle dials (turbo, speed, revs, fuel), rev and fuel bars and a tyre
/// display. The per-car gauge component fills the screen sizes from the screen at start;
/// nothing draws the rest. Offsets and sizes are screen pixels, angles degrees, depths
/// draw order. A font is a font file path (empty for none); a texture may be null.
struct KALDCarHUDSettings {
    /// How a readout's text is set.
    enum class FontStyle : std::int32_t { Regular = 0, Bold = 1, Slanted = 2, BoldSlanted = 3 };
    using TexturePtr = std::shared_ptr<platform::Texture>;

    // ---- gear readout ----
    float gearOffSetX = 762.f;
    float gearOffSetY = 510.f;
    int GearfontSize = 0;
    platform::Color gearColor{0.f, 0.f, 0.f, 0.f};
    float gearScreenWidth = 0.f;
    float gearScreenHeight = 0.f;
    bool gearGui = false;
    float gearDepth = 0.f;
    std::string gearFont;
    FontStyle gearFontStyle = FontStyle::Regular;

    // ---- digital speed ----
    float speedOffSetX = 762.f;
    float speedOffSetY = 510.f;
    int speedfontSize = 0;
    platform::Color speedColor{0.f, 0.f, 0.f, 0.f};
    float digitalSpeedScreenWidth = 0.f;
    float digitalSpeedScreenHeight = 0.f;
    bool digitalSpeed = false;
    float speedDepth = 0.f;
    std::string speedFont;
    FontStyle speedFontStyle = FontStyle::Regular;
    KALDCarGUI::DigitalOdometerType digitalOdometerType = KALDCarGUI::DigitalOdometerType::KPH;

    // ---- turbo gauge ----
    float turboGaugeDialscreenWidth = 0.f;
    float turboGaugeDialscreenHeight = 0.f;
    TexturePtr needleTurboTex;
    platform::Vec2 dialTurboPos{0.f};
    float stopTurboAngle = 0.f;
    float topTurboAngle = 0.f;
    float dialTurboWidth = 0.f;
    float dialTurboHeight = 0.f;
    float needleTurboWidth = 0.f;
    float needleTurboHeight = 0.f;
    TexturePtr dialTurboTexture;
    platform::Vec2 needleCenterTurbo{0.f};
    bool turboGui = false;
    float turboDepth = 0.f;

    // ---- speedometer ----
    float speedGaugeDialscreenWidth = 0.f;
    float speedGaugeDialscreenHeight = 0.f;
    TexturePtr needleSpeedoTex;
    platform::Vec2 dialSpeedoPos{0.f};
    float stopSpeedoAngle = 0.f;
    float topSpeedoAngle = 0.f;
    float dialSpeedoWidth = 0.f;
    float dialSpeedoHeight = 0.f;
    float needleSpeedoWidth = 0.f;
    float needleSpeedoHeight = 0.f;
    TexturePtr dialSpeedoTexture;
    platform::Vec2 needleCenterSpeedo{0.f};
    float topSpeed = 0.f;  ///< the speed at the dial's top angle
    float speedGaugeDepth = 0.f;
    bool analogSpeed = false;

    // ---- rev counter ----
    float rpmGaugeDialscreenWidth = 0.f;
    float rpmGaugeDialscreenHeight = 0.f;
    TexturePtr needleAcceloTex;
    platform::Vec2 dialAcceloPos{0.f};
    float stopAcceloAngle = 0.f;
    float topAcceloAngle = 0.f;
    float dialAcceloWidth = 0.f;
    float dialAcceloHeight = 0.f;
    float needleAcceloWidth = 0.f;
    float needleAcceloHeight = 0.f;
    TexturePtr dialAcceloTexture;
    platform::Vec2 needleCenterAccelo{0.f};
    bool analogTachoGauge = false;
    float tachoanalogDepth = 0.f;
    float topRpm = 0.f;  ///< rpm at the dial's top angle

    // ---- rev bar ----
    float rpmBarDialscreenWidth = 0.f;
    float rpmBarDialscreenHeight = 0.f;
    platform::Vec2 dialPos{0.f};
    float dialRpmWidth = 0.f;
    float dialRpmHeight = 0.f;
    TexturePtr tachoBarTexture;
    TexturePtr tachoBGTexture;
    bool analogTachoBar = false;
    float tachoBarDepth1 = 0.f;
    float tachoBarDepth2 = 0.f;

    // ---- fuel bar ----
    float fuelBarDialscreenWidth = 0.f;
    float fuelBarDialscreenHeight = 0.f;
    platform::Vec2 dialFuelPos{0.f};
    float dialFuelWidth = 0.f;
    TexturePtr fuelBarTexture;
    TexturePtr fuelBGTexture;
    float dialFuelHeight = 0.f;
    bool analogBarFuel = false;
    float fuelBarDepth1 = 0.f;
    float fuelBarDepth2 = 0.f;

    // ---- fuel gauge ----
    float fuelGaugeDialscreenWidth = 0.f;
    float fuelGaugeDialscreenHeight = 0.f;
    TexturePtr needleFuelGaugeTex;
    platform::Vec2 dialFuelGaugePos{0.f};
    float stopFuelGaugeAngle = 0.f;
    float topFuelGaugeAngle = 0.f;
    float dialFuelGaugeWidth = 0.f;
    float dialFuelGaugeHeight = 0.f;
    float needleFuelGaugeWidth = 0.f;
    float needleFuelGaugeHeight = 0.f;
    TexturePtr dialFuelTexture;
    platform::Vec2 needleCenterFuelGauge{0.f};
    bool analogFuelGauge = false;
    float fuelAnalogDepth = 0.f;

    // ---- tyre display ----
    TexturePtr tireTexture;
    platform::Vec2 tirePos{0.f};
    float tireSize = 0.f;
    float tireScreenWidth = 0.f;
    float tireScreenHeight = 0.f;
    int tireDepth = 0;
    bool tireGui = false;

    // ---- scale ----
    float proportionalSize = 0.f;
    float tachobarBKOverSize = 0.1f;  ///< share by which the rev bar's background outgrows the bar
};
