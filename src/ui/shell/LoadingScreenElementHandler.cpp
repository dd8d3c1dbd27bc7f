/*
 * Draws one player's row from what the room reports about that player. `Setup` ties the row to an
 * actor number and makes it visible; each `Refresh` then looks that number up in the room's player
 * list, updates `State` and turns it into lamp sprites. `LoadingScreenUI` reads `State` right
 * after the refresh to count the row in its start barrier.
 */
#include "ui/shell/LoadingScreenElementHandler.h"

#include <algorithm>
#include <stdexcept>

#include "core/util/ComponentHelpers.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

using VOQ::Util::Helpers::ComponentHelpers;

void LoadingScreenElementHandler::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, NameText);
    ComponentHelpers::CheckReferenceSet(this, StatusImage1);
    ComponentHelpers::CheckReferenceSet(this, StatusImage2);
    ComponentHelpers::CheckReferenceSet(this, StatusImage3);
    ComponentHelpers::CheckReferenceSet(this, GroupInstance);
    // Sprites are plain values, not handles, so a missing one shows as a null texture. The two
    // name backgrounds are left out of the check, as is `PlayerBgImage`, which `Setup` tests
    // before use.
    for (const platform::Sprite* sprite : {&LoadingSpriteRed, &LoadingSpriteBlack, &LoadingSpriteGreen, &LoadingSpriteOrange})
        if (!sprite->texture) throw std::runtime_error("Reference of type 'Sprite' is missing");
    NameText->SetLiteral(true);
    GroupInstance->SetAlpha(0.f);
}

// Must run before the first `Refresh`, which finds its player by the actor number stored here. The
// own row has the name in `PlayerNameTextColor` with a white outline; other rows swap the two
// colours.
void LoadingScreenElementHandler::Setup(const PhotonManager::Player& player) {
    actorNumber_ = player.actor;
    const PhotonManager* rooms = PhotonManager::Instance();
    const bool own = rooms && rooms->LocalActorNumber() == player.actor;
    NameText->SetText(player.nickName);
    NameText->SetColor(own ? PlayerNameTextColor : platform::Color{1.f, 1.f, 1.f, 1.f});
    platform::TextOutline outline = NameText->Outline();
    outline.enabled = true;
    outline.color = own ? platform::Color{1.f, 1.f, 1.f, 1.f} : PlayerNameTextColor;
    NameText->SetOutline(outline);
    if (PlayerBgImage) PlayerBgImage->SetSprite(own ? OwnPlayerNameBgSprite : DefaultPlayerNameBgSprite);
    GroupInstance->SetAlpha(1.f);
}

void LoadingScreenElementHandler::Refresh() {
    const PhotonManager* rooms = PhotonManager::Instance();
    std::optional<PhotonManager::Player> player;
    if (rooms) {
        const std::vector<PhotonManager::Player> players = rooms->PlayerList();
        const auto found = std::ranges::find(players, actorNumber_, &PhotonManager::Player::actor);
        if (found != players.end()) player = *found;
    }
    // Returns before the counter moves, so a row without a player does not advance its blink.
    if (!player) {
        State = LoadingState::Disconnected;
        return;
    }
    NameText->SetText(player->nickName);
    // A stage this screen does not know counts as none: the row keeps its last one.
    const std::optional<int> stage = PhotonManager::IntProperty(player->properties, LoadingScreenUI::LOADING_STATE_KEY);
    // The upper bound is `Spawned`, so a published 5 is ignored: `Disconnected` comes from the
    // player list, not from a property.
    if (stage && *stage >= static_cast<int>(LoadingState::Connecting) && *stage <= static_cast<int>(LoadingState::Spawned))
        State = static_cast<LoadingState>(*stage);
    // Counted before the test below: refreshes 1 to 7 give red, the 8th black, the 9th red again.
    ++refreshCount_;
    const platform::Sprite* blink = refreshCount_ % BLINK_PERIOD == 0 ? &LoadingSpriteBlack : &LoadingSpriteRed;
    switch (State) {
        case LoadingState::Connecting:
            // The other two lamps keep the sprites they already have.
            SetLamps(&LoadingSpriteRed, nullptr, nullptr);
            break;
        case LoadingState::Loading:
            SetLamps(blink, &LoadingSpriteBlack, &LoadingSpriteBlack);
            break;
        case LoadingState::Loaded:
            SetLamps(&LoadingSpriteRed, &LoadingSpriteBlack, &LoadingSpriteBlack);
            break;
        case LoadingState::Activated:
            SetLamps(&LoadingSpriteRed, &LoadingSpriteOrange, &LoadingSpriteBlack);
            break;
        case LoadingState::Spawned:
            SetLamps(&LoadingSpriteBlack, &LoadingSpriteBlack, &LoadingSpriteGreen);
            break;
        // Reached when a row that had lost its player finds it again without a usable stage; the
        // lamps stay as they were.
        case LoadingState::Disconnected:
            break;
    }
}

// A null sprite leaves that lamp as it is.
void LoadingScreenElementHandler::SetLamps(const platform::Sprite* first, const platform::Sprite* second, const platform::Sprite* third) {
    if (first) StatusImage1->SetSprite(*first);
    if (second) StatusImage2->SetSprite(*second);
    if (third) StatusImage3->SetSprite(*third);
}
