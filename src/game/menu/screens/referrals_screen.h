// The referrals: the player's own code (the backend id) to share, the code of the player who
// brought this one (read from the badge item the server grants on redemption) or the field to enter
// it, and the players this one brought, loaded ten at a time. The server decides whether a code may
// be redeemed and rewards both players once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/menu/screens/menu_part.h"
#include "protocol/backend/backend_wire.h"

namespace hb {

class ReferralsScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;

    static constexpr size_t kPage = 10;
    static constexpr float kLoadMoreSeconds = 4;

    std::string badgeName = "referralBadge";
    std::string referralCode;
    int referralsCount = 0;
    Signal<> OnReferralsCountLoaded;               // the own profile shows the count too
    std::vector<std::string> referralsIds;         // not loaded yet
    std::vector<wire::AccountInfo> referralsInfo;  // loaded, in row order
    int currentReferralId = 0;
    std::vector<std::string> toSendIds;

    Handle<Text> myReferralsCount, myReferralsCode, myReferralName;
    Handle<InputField> inputReferralCode;
    Handle<Object> referredByPanel, otherReferralPanel, myReferralLoading;
    Handle<UiImage> myReferralIcon;
    std::string referralsListElement;  // the template of a row
    Handle<Object> referralsListRoot, referralsListEmpty, referralsListLoadMore;
    // Said when the code has been shared (it went to the clipboard).
    Handle<Object> sharedNotice;
    static void fields(RecordBuilder<ReferralsScreen>& b);

    void LoadReferral();
    void SearchForReferralBadge();
    void LoadMyReferral();
    void RedeemReferralCode();
    void StartRedemenigReferal();
    void StopRedemenigReferral();
    void CompleteRedemenigReferral();
    void LoadReferalsCount();
    void LoadReferralsProfiles();
    void ShareReferralCode();
    // The profile of the player who brought this one, and of the player on referral row `id`.
    void LoadMyReferralProfile();
    void OpenProfile(int id);

  private:
    void OnRedeemReferralCodeCallback(const nlohmann::json& result);
    void OnReferalsCountLoaded(const wire::DataResult& result);
    void OnReferralsLoaded(const nlohmann::json& result);
    void CreateListElement(const wire::AccountInfo& info);
    void StartLoadAvatar(const Handle<UiImage>& icon, const std::string& url);
    void ClearRows();
    Routine LoadRefferalsTimer();
    std::vector<Handle<Object>> rows_;
    int listing_ = 0;
};

}  // namespace hb
