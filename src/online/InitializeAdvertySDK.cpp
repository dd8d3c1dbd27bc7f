/*
 * Looks the advert service up in the world and starts it from there.
 */
#include "online/InitializeAdvertySDK.h"

#include "platform/scene/World.h"
#include "platform/services/AdvertFronts.h"

void InitializeAdvertySDK::OnFirstFrame() {
    GetWorld().GetService<platform::PlacementAdvertsFront>().StartWithStoredSettings();
}
