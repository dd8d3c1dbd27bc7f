#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

/// The game's named sounds. A value's name is the name of its sound group in the world's
/// `SoundGroupRegistry`, so the names are part of the content and never change.
enum class SoundNames : std::int32_t {
    Aus = 0,
    click = 1,
    close = 2,
    ConnectController = 3,
    crowd = 4,
    DisconnectController = 5,
    engineloopMidget = 6,
    error = 7,
    VOQ_01A = 8,
    high_06 = 9,
    hitcar = 10,
    hitwall = 11,
    leaderboardtabs = 12,
    MenuMusic1 = 13,
    MenuMusic2 = 14,
    MenuMusic3 = 15,
    MPleftroom = 16,
    multiplayerBell01 = 17,
    multiplayerBell02 = 18,
    newlaptime = 19,
    pointsupdate = 20,
    raceresults = 21,
    select = 22,
    seriesname = 23,
    skidlong = 24,
    slider = 25,
    snap = 26,
    startRace321 = 27,
    statsupdate = 28,
    success = 29,
    tabChange = 30,
    tearoff = 31,
    USA = 32,
    yellowPin = 33,
};
BOOST_DESCRIBE_ENUM(SoundNames, Aus, click, close, ConnectController, crowd, DisconnectController, engineloopMidget, error, VOQ_01A,
                    high_06, hitcar, hitwall, leaderboardtabs, MenuMusic1, MenuMusic2, MenuMusic3, MPleftroom, multiplayerBell01,
                    multiplayerBell02, newlaptime, pointsupdate, raceresults, select, seriesname, skidlong, slider, snap, startRace321,
                    statsupdate, success, tabChange, tearoff, USA, yellowPin)
