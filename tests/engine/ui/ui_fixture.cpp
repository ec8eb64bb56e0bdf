/*
 * Registers Shop and names its two methods as callable operations.
 */
#include "ui_fixture.h"

namespace hb::test {

HB_DEFINE_COMPONENT(Shop, "Shop") {
    t.op("OpenShop", &Shop::open).op("SelectShopButton", &Shop::select);
}

}  // namespace hb::test
