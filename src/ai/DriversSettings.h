#pragma once

#include "ai/KALDCarControllerAITypes.h"
#include "core/DescribeRecord.h"

/// One AI tuning set. Each tuning value of the driver is a range, `...Min` to `...Max`:
/// every AI car placed on the grid draws each of its values on its own, uniformly within
/// the range, so the cars of one race differ; a range with Min equal to Max gives every
/// car the same value. `subTrackChoosedMode` and `LookAheadConst` are copied as they are.
/// The defaults serve only when nothing fills the set; races take theirs from the AI
/// settings sheet. The comment of each range names the driver field it fills.
struct DriversSettings {
    using SubTrackChooseModes = KALDCarControllerAITypes::SubTrackChooseModes;

    SubTrackChooseModes subTrackChoosedMode = SubTrackChooseModes::Fastest;               ///< route choice where the line splits
    float AggressivenessOnBrakeMin = 1.f, AggressivenessOnBrakeMax = 1.2f;                ///< AggressivenessOnBrake
    float speedSteeringFactorMin = 2.f, speedSteeringFactorMax = 3.5f;                    ///< speedSteeringFactor
    float LOOKAHEAD_FACTORMin = 1.f, LOOKAHEAD_FACTORMax = 1.f;                           ///< LOOKAHEAD_FACTOR
    float LookAheadConst = 10.f;                                                          ///< m, copied
    float CorneringSpeedFactorMin = 1.5f, CorneringSpeedFactorMax = 1.6f;                 ///< CorneringSpeedFactor
    float maxDriftAngleMin = 0.8f, maxDriftAngleMax = 5.f;                                ///< maxDriftAngle, degrees
    float driftingThrotleFactorMin = 0.3f, driftingThrotleFactorMax = 0.5f;               ///< driftingThrotleFactor
    float steeringDriftFactorMin = 0.1f, steeringDriftFactorMax = 0.35f;                  ///< steeringDriftFactor
    float sideAvoidingFactorMin = 1.5f, sideAvoidingFactorMax = 1.5f;                     ///< sideAvoidingFactor
    float collisionSideFactorMin = 1.2f, collisionSideFactorMax = 1.2f;                   ///< collisionSideFactor
    float overtakeFactorMin = 1.f, overtakeFactorMax = 1.f;                               ///< overtakeFactor
    float humanErrorMin = 0.f, humanErrorMax = 0.f;                                       ///< humanError: 0 makes no throttle errors
    float overtakeSpeedDiferenceMin = -3.f, overtakeSpeedDiferenceMax = 1.f;              ///< overtakeSpeedDiference, m/s
    float overtakeOffsetIncrementMinMin = 0.015f, overtakeOffsetIncrementMinMax = 0.03f;  ///< overtakeOffsetIncrementMin
    float overtakeOffsetIncrementMaxMin = 0.03f, overtakeOffsetIncrementMaxMax = 0.035f;  ///< overtakeOffsetIncrementMax
    float backToLineIncrementMin = 0.01f, backToLineIncrementMax = 0.012f;                ///< backToLineIncrement
    float shifFactorMin = 0.35f, shifFactorMax = 0.55f;                                   ///< shifFactor
    float shiftUpFactorMin = 0.95f, shiftUpFactorMax = 0.95f;                             ///< shiftUpFactor
    float tyrechangePorcentageMin = 0.1f, tyrechangePorcentageMax = 0.25f;                ///< tyrechangePorcentage
    float fuelloadPorcentageMin = 0.1f, fuelloadPorcentageMax = 0.25f;                    ///< fuelloadPorcentage
    float FullAccelMaringMin = 1.f, FullAccelMaringMax = 2.f;                             ///< FullAccelMaring
    float frontCollDistMin = 50.f, frontCollDistMax = 100.f;                              ///< frontCollDist, m
    float backCollDistMin = 25.f, backCollDistMax = 50.f;                                 ///< backCollDist, m
    float sideMarginMin = 0.2f, sideMarginMax = 0.3f;                                     ///< sideMargin, m
    float heightMarginMin = 5.f, heightMarginMax = 10.f;                                  ///< heightMargin, m
    float LENGTH_MARGINMin = 0.5f, LENGTH_MARGINMax = 1.f;                                ///< LENGTH_MARGIN, m
    float SIDE_MARGINMin = 0.2f, SIDE_MARGINMax = 0.25f;                                  ///< SIDE_MARGIN, m
    float offTrackThrottleMulpilierMin = 1.f, offTrackThrottleMulpilierMax = 1.f;         ///< offTrackThrottleMulpilier
    float jumpThrottleMulpilierMin = 1.f, jumpThrottleMulpilierMax = 1.f;                 ///< jumpThrottleMulpilier
    float jumpThrottleTimeMin = 0.5f, jumpThrottleTimeMax = 0.5f;                         ///< jumpThrottleTime, s
    float trgtDistFromPlayerMin = -25.f, trgtDistFromPlayerMax = 25.f;                    ///< targetDistanceFromPlayer, m
    float trgtDistPlayerThresholdMin = 25.f, trgtDistPlayerThresholdMax = 50.f;           ///< targetDistanceFromPlayerThreshold, m
    float minAgressOnBrkDACMin = 0.5f, minAgressOnBrkDACMax = 0.8f;                       ///< minAgressivenesOnBrakeDAC
    float maxAgressOnBrkDACMin = 1.f, maxAgressOnBrkDACMax = 2.f;                         ///< maxAgressivenesOnBrakeDAC
    float minCornerSpdFctrDACMin = 0.8f, minCornerSpdFctrDACMax = 1.1f;                   ///< minCorneringSpeedFactorDAC
    float maxCornerSpdFctrDACMin = 1.5f, maxCornerSpdFctrDACMax = 2.f;                    ///< maxCorneringSpeedFactorDAC

    friend bool operator==(const DriversSettings&, const DriversSettings&) = default;
};
VOQ_DESCRIBE_RECORD2(DriversSettings,
                     (subTrackChoosedMode, AggressivenessOnBrakeMin, AggressivenessOnBrakeMax, speedSteeringFactorMin,
                      speedSteeringFactorMax, LOOKAHEAD_FACTORMin, LOOKAHEAD_FACTORMax, LookAheadConst, CorneringSpeedFactorMin,
                      CorneringSpeedFactorMax, maxDriftAngleMin, maxDriftAngleMax, driftingThrotleFactorMin, driftingThrotleFactorMax,
                      steeringDriftFactorMin, steeringDriftFactorMax, sideAvoidingFactorMin, sideAvoidingFactorMax, collisionSideFactorMin,
                      collisionSideFactorMax, overtakeFactorMin, overtakeFactorMax, humanErrorMin, humanErrorMax, overtakeSpeedDiferenceMin,
                      overtakeSpeedDiferenceMax, overtakeOffsetIncrementMinMin, overtakeOffsetIncrementMinMax,
                      overtakeOffsetIncrementMaxMin, overtakeOffsetIncrementMaxMax, backToLineIncrementMin, backToLineIncrementMax),
                     (shifFactorMin, shifFactorMax, shiftUpFactorMin, shiftUpFactorMax, tyrechangePorcentageMin, tyrechangePorcentageMax,
                      fuelloadPorcentageMin, fuelloadPorcentageMax, FullAccelMaringMin, FullAccelMaringMax, frontCollDistMin,
                      frontCollDistMax, backCollDistMin, backCollDistMax, sideMarginMin, sideMarginMax, heightMarginMin, heightMarginMax,
                      LENGTH_MARGINMin, LENGTH_MARGINMax, SIDE_MARGINMin, SIDE_MARGINMax, offTrackThrottleMulpilierMin,
                      offTrackThrottleMulpilierMax, jumpThrottleMulpilierMin, jumpThrottleMulpilierMax, jumpThrottleTimeMin,
                      jumpThrottleTimeMax, trgtDistFromPlayerMin, trgtDistFromPlayerMax, trgtDistPlayerThresholdMin,
                      trgtDistPlayerThresholdMax, minAgressOnBrkDACMin, minAgressOnBrkDACMax, maxAgressOnBrkDACMin, maxAgressOnBrkDACMax,
                      minCornerSpdFctrDACMin, minCornerSpdFctrDACMax, maxCornerSpdFctrDACMin, maxCornerSpdFctrDACMax))
