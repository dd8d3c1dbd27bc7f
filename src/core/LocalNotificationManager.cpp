/*
 * Keeps the on/off preference in the world's PersistentData and turns pause and resume into calls
 * of the variant's two virtual methods. Resuming cancels whatever the preference says, while
 * pausing reads it afresh, so a switch made during play counts at the next pause.
 */
#include "core/LocalNotificationManager.h"

#include "core/PersistentData.h"
#include "core/log/VOQDebug.h"
#include "platform/scene/World.h"
#include "platform/storage/KeyValueStore.h"

bool LocalNotificationManager::LocalNotificationsEnabled() const {
    const platform::KeyValueStore* store = GetWorld().GetService<PersistentData>().KeyValues();
    // Only a stored 1 reads as on.
    return store && store->GetInt(PLAYERPREFS_LOCALNOTIFICATION, 0) == 1;
}

void LocalNotificationManager::SetLocalNotificationsEnabled(bool enabled) {
    PersistentData& data = GetWorld().GetService<PersistentData>();
    if (platform::KeyValueStore* store = data.KeyValues()) {
        store->SetInt(PLAYERPREFS_LOCALNOTIFICATION, enabled ? 1 : 0);
        data.SaveKeyValues();
    }
    // Cancelling needs no store, so it happens even when the choice could not be saved.
    if (!enabled) CancelAllNotifications();
}

void LocalNotificationManager::OnCreate() {
    VOQSingleton<LocalNotificationManager>::OnCreate();
    CancelAllNotifications();
    PersistentData& data = GetWorld().GetService<PersistentData>();
    platform::KeyValueStore* store = data.KeyValues();
    // The key test keeps a player's saved 0 from turning back into 1 at the next start.
    if (store && !store->HasKey(PLAYERPREFS_LOCALNOTIFICATION)) {
        store->SetInt(PLAYERPREFS_LOCALNOTIFICATION, 1);
        data.SaveKeyValues();
    }
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    if (!paused) {
        CancelAllNotifications();
        return;
    }
    if (LocalNotificationsEnabled())
        AddNotifications();
    else
        VOQ::Log::VOQDebug::Log("Notifications are Disabled");
}
