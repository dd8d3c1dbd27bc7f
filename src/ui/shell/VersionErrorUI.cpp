/*
 * Plays the sounds of the forced-update screen and sends its download button to the store page
 * named in the configuration.
 */
#include "ui/shell/VersionErrorUI.h"

#include "core/AudioManager.h"
#include "core/GameConfiguration.h"
#include "core/PersistentData.h"
#include "core/util/ComponentHelpers.h"
#include "platform/device/LinkOpener.h"
#include "platform/widgets/Button.h"

using VOQ::Util::Helpers::ComponentHelpers;

void VersionErrorUI::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, DownloadButton);
    DownloadButton->onClick.Add(this, &VersionErrorUI::OnDownloadClicked);
}

void VersionErrorUI::Show(bool state) {
    // The error sound needs both a true result from ApplyShow and a request to show, so hiding is
    // silent.
    if (!ApplyShow(state) || !state) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::error);
}

void VersionErrorUI::OnDownloadClicked() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::click);
    const PersistentData* data = PersistentData::Current();
    // Without loaded data or a store page the click still sounds, but no link opens.
    if (data && !data->Configuration().storePage.empty()) platform::OpenLink(data->Configuration().storePage);
}
