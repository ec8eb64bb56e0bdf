/*
 * Each frame passes the elapsed time to the advert and then sets the countdown and buttons from
 * what remains.
 */
#include "online/adverts/house_advert_panel.h"

#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "online/adverts/advert_client.h"

namespace hb::online {

HB_DEFINE_COMPONENT(HouseAdvertPanel, "HouseAdvertPanel") {}

void HouseAdvertPanel::update() {
    auto a = advert.lock();
    if (!a) return;
    a->tick(world().unscaledDeltaTime());
    if (!a) return;
    bool ended = a->remainingSeconds() <= 0;
    if (Object* c = countdown.get()) {
        // Rounds up, so 4.2 seconds reads 5 and 0.3 reads 1; the number is hidden once it would
        // read 0.
        if (auto* text = c->get<Text>())
            text->setText(std::to_string(static_cast<int>(std::ceil(a->remainingSeconds()))));
        c->setActive(!ended);
    }
    if (Object* b = closeButton.get()) b->setActive(ended);
    // This handle stays empty for an interstitial.
    if (Object* b = skipButton.get()) b->setActive(!ended);
}

}  // namespace hb::online
