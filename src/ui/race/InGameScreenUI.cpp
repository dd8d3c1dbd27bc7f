#include "ui/race/InGameScreenUI.h"

#include "online/AIAPI.h"
#include "ui/race/TrackerManager.h"

void InGameScreenUI::AddTracker(AIAPI& trackedCar) {
    if (TrackerManager* tags = TrackerManagerInstance.Get()) tags->AddTracker(trackedCar.Owner());
}
