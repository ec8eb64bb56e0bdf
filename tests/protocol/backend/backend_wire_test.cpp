/*
 * Pins down the backend's wire format: the numbers and names of error codes, and how request
 * records turn into JSON and back.
 */
#include <gtest/gtest.h>

#include "protocol/backend/backend_wire.h"

namespace hb {
namespace {

TEST(BackendWire, ErrorCodesKeepTheirNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(BackendError::InvalidUsernameOrPassword), 1003);
    EXPECT_EQ(backendErrorName(BackendError::NoContactEmailAddressFound), "NoContactEmailAddressFound");
    EXPECT_EQ(backendErrorFromInt(1058), BackendError::NameNotAvailable);
    // A number that belongs to no known error reads as InvalidRequest.
    EXPECT_EQ(backendErrorFromInt(777), BackendError::InvalidRequest);
}

TEST(BackendWire, RecordsRoundTripAndRefuseWrongTypes) {
    wire::FunctionRequest call{wire::fn::CraftItems, wire::CraftItemsArgs{{"a", "b"}, {"00000"}}, true};
    nlohmann::json j = call;
    EXPECT_EQ(j["args"]["bundle"][0], "00000");
    auto back = j.get<wire::FunctionRequest>();
    EXPECT_EQ(back.args.get<wire::CraftItemsArgs>().items.size(), 2u);
    EXPECT_TRUE(back.generatePlayerEvent);
    // Missing members take their defaults; members of the wrong type are refused.
    EXPECT_EQ(nlohmann::json::object().get<wire::ConsumeDealArgs>().id, -1);
    // The outer parentheses keep the commas inside the braces from splitting this into several
    // macro arguments.
    EXPECT_THROW((nlohmann::json{{"id", "3"}}.get<wire::ConsumeDealArgs>()), nlohmann::json::exception);
}

}  // namespace
}  // namespace hb
