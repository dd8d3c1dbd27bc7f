/*
 * Numbers the ways a login or version step can fail and pairs each code with a readable text. The
 * enum fixes the values, the Boost.Describe line makes the enumerators' names available to code,
 * and the EnumDescriptions specialisation holds the texts. These are three separate lists, so a
 * new code has to be added to each of them.
 */
#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "core/util/EnumHelpers.h"

/// Why a backend login or a social-login step failed; `EnumHelpers::Description` gives
/// the readable text that receivers log.
enum class VOQErrorCode : std::int32_t {
    // Values are written out and grouped by prefix: FB_ from 100, PF_ from 200, IRV_ from 300 and
    // Versioning_ from 400. Giving a new code the next free number in its group leaves the
    // existing values unchanged.
    FB_FailedLogin = 100,
    FB_FailedGettingFBData = 101,
    FB_FailedGettingFacebookNameNotLoggedIn = 102,
    FB_ProfilePictureFailed = 103,
    PF_LoginFailed = 200,
    PF_GetAuthTokenFailed = 201,
    PF_MissingTitleDataKey = 202,
    PF_GetTitleDataRequestFailed = 203,
    PF_FailedLinking = 204,
    PF_FBAccountAlreadyClaimed = 205,
    PF_PFAccountAlreadyLinked = 206,
    PF_PFAccountBanned = 207,
    IRV_NoInternet = 300,
    Versioning_MissingCachedTitleData = 400,
    Versioning_InvalidRemoteApplicationVersion = 401,
    Versioning_InvalidLocalApplicationVersion = 402,
    Versioning_WrongApplicationVersion = 403,
};
// The names are listed by hand. A name that is not in the enum fails to compile, but an enumerator
// left out here goes unnoticed by the compiler.
BOOST_DESCRIBE_ENUM(VOQErrorCode, FB_FailedLogin, FB_FailedGettingFBData, FB_FailedGettingFacebookNameNotLoggedIn, FB_ProfilePictureFailed,
                    PF_LoginFailed, PF_GetAuthTokenFailed, PF_MissingTitleDataKey, PF_GetTitleDataRequestFailed, PF_FailedLinking,
                    PF_FBAccountAlreadyClaimed, PF_PFAccountAlreadyLinked, PF_PFAccountBanned, IRV_NoInternet,
                    Versioning_MissingCachedTitleData, Versioning_InvalidRemoteApplicationVersion,
                    Versioning_InvalidLocalApplicationVersion, Versioning_WrongApplicationVersion)

template <>
struct VOQ::Util::Helpers::EnumDescriptions<VOQErrorCode> {
    using E = VOQErrorCode;
    // Each row carries its own code, so a text is tied to its enumerator and not to its place in
    // the enum.
    static constexpr EnumDescription<E> TABLE[] = {
        {E::FB_FailedLogin, "Failed Facebook Login"},
        {E::FB_FailedGettingFBData, "Failed Getting Facebook Data"},
        {E::FB_FailedGettingFacebookNameNotLoggedIn, "Failed Getting Facebook Name Not Logged In"},
        {E::FB_ProfilePictureFailed, "Failed Getting Facebook Profile Picture"},
        {E::PF_LoginFailed, "Failed Playfab Login"},
        {E::PF_GetAuthTokenFailed, "Failed Getting Authentication Token"},
        {E::PF_MissingTitleDataKey, "Failed Getting Title Data: Key Missing"},
        {E::PF_GetTitleDataRequestFailed, "Failed Getting Title Data: Request Failed"},
        {E::PF_FailedLinking, "Invalid Facebook Token"},
        {E::PF_FBAccountAlreadyClaimed, "FB account already claimed for a different PF account"},
        {E::PF_PFAccountAlreadyLinked, "PF account already linked with a different FB account"},
        {E::PF_PFAccountBanned, "Account banned"},
        {E::IRV_NoInternet, "No Internet"},
        {E::Versioning_MissingCachedTitleData, "Missing Cached Title Data"},
        {E::Versioning_InvalidRemoteApplicationVersion, "Invalid Remote Application Version"},
        {E::Versioning_InvalidLocalApplicationVersion, "Invalid Local Application Version"},
        {E::Versioning_WrongApplicationVersion, "Wrong Application Version"},
    };
};
